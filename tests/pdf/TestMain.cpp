// SPDX-License-Identifier: GPL-3.0-or-later
// The pdf tests run with a QGuiApplication on the offscreen platform, for the painter and the
// faces that the sheet images are checked with, and their own runtime folder, so that no trace
// line reaches a receiver of the user's.

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
