// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QCoreApplication;

namespace saegimteul {

// The languages the window speaks: Korean, its texts' own, and English.
enum class WindowLanguage
{
    Korean,
    English,
};

// The language of the window for this process's environment: the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides, English when its (first) language is
// "en" ("en", "en_GB", "en_US.UTF-8", "en:ko"), Korean for any other ("ko_KR.UTF-8", "C.UTF-8",
// "POSIX") and when none is set.
WindowLanguage EnvironmentLanguage();

// Where the program's translations are: ProgramDataFolder("translations").
QString TranslationsFolder();

// Installs into `app` the translation `language` needs. Korean: Qt's own dialogs and buttons
// (the message box's OK, the page setup, the file dialog) in Korean, as the program's texts are
// (qtbase_ko.qm, Debian's qt6-translations-l10n). English: the program's texts in English
// (saegimteul_en.qm in `folder`), Qt's own left in their English. False, with nothing
// installed, when that file is missing.
bool InstallTranslation(QCoreApplication& app, WindowLanguage language,
                        const QString& folder = TranslationsFolder());

} // namespace saegimteul
