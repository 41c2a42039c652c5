#pragma once

class QCoreApplication;

namespace saegimteul {

// Makes Qt's own dialogs and buttons (the message box's OK, the page setup, the file dialog)
// speak Korean, as the program's own texts do whatever the locale: installs Qt's Korean
// translation (qtbase_ko.qm, Debian's qt6-translations-l10n) into `app`. False, with Qt's own
// texts left in English, when that translation is not installed.
bool InstallKoreanTranslation(QCoreApplication& app);

} // namespace saegimteul
