// SPDX-License-Identifier: GPL-3.0-or-later
// The render tests run with a QGuiApplication on the offscreen platform, the font
// substitutions registered as the programs register them, and their own runtime folder, so
// that no trace line reaches a receiver of the user's.

#include "render/Fonts.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace saegimteul;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    RegisterFontSubstitutions();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
