// SPDX-License-Identifier: GPL-3.0-or-later
// saegimteul: the flash-card dialog. Loads the remembered choices, runs the dialog until the
// user closes it, then stores the choices. Takes no arguments of its own (Qt's are not acted on
// either) and always exits 0; where no display can be opened it says so instead of the dialog.

#include "render/Fonts.h"
#include "settings/AppSettings.h"
#include "ui/MainDlg.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace saegimteul {

namespace {

// The choices of this run, live while the dialog changes them.
AppSettings g_settings;

// How long a print job cancelled by the closing of the window may take to end.
constexpr std::chrono::seconds kJobEndLimit(5);

// The platforms to try in turn: the one asked for, else the desktop's, and last the offscreen
// one, which always opens, so that a missing display is found out instead of ending the program.
QByteArray PlatformsToTry()
{
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
    return platforms + ";offscreen";
}

// Qt's own words on a platform it could not open, which the one line below says better.
void QuietOnPlatforms(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category != nullptr && QByteArray(context.category).startsWith("qt.qpa"))
        return;
    qt_message_output(type, context, message);
}

} // namespace

} // namespace saegimteul

using namespace saegimteul;

int main(int argc, char** argv)
{
    const bool offscreenAsked = qgetenv("QT_QPA_PLATFORM").startsWith("offscreen");
    qputenv("QT_QPA_PLATFORM", PlatformsToTry());
    // The program takes no arguments: Qt's own (-platform, -display …) are not acted on either.
    int qtArgc = std::min(argc, 1);
    const QtMessageHandler previous = qInstallMessageHandler(QuietOnPlatforms);
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(previous);
    if (QGuiApplication::platformName() == QStringLiteral("offscreen") && !offscreenAsked) {
        std::fprintf(stderr, "saegimteul: no display can be opened; saegimteul-print does the "
                             "same work without one\n");
        g_settings.Load();
        g_settings.Save();
        return 0;
    }
    // Lets the desktop match the window to saegimteul.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("saegimteul"));
    InstallTranslation(app, EnvironmentLanguage());
    RegisterFontSubstitutions();
    g_settings.Load();
    {
        CMainDlg dialog(g_settings);
        dialog.exec();
        g_settings.Save();
        // A job that the closing cancelled ends within moments, unless a print server that does
        // not answer holds its thread in a CUPS call, for good: the program then ends without it.
        if (!dialog.WaitForPrintJob(kJobEndLimit)) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    }
    return 0;
}
