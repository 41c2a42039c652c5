// saegimteul: the flash-card dialog. Loads the remembered choices, runs the dialog until the
// user closes it, then stores the choices. Takes no arguments of its own and always exits 0.

#include "AppSettings.h"
#include "Fonts.h"
#include "MainDlg.h"
#include "Translation.h"

#include <QApplication>

namespace {

// The choices of this run, live while the dialog changes them.
AppSettings g_settings;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Lets the desktop match the window to saegimteul.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("saegimteul"));
    InstallKoreanTranslation(app);
    RegisterFontSubstitutions();
    g_settings.Load();
    {
        CMainDlg dialog(g_settings);
        dialog.exec();
    }
    g_settings.Save();
    return 0;
}
