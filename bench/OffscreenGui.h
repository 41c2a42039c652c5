// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/Fonts.h"

#include <QGuiApplication>
#include <memory>

namespace saegimteul {

// The drawing benchmarks need Qt's text machinery but no display: the offscreen platform unless
// one is chosen, and the Korean faces registered as the programs register them.
inline std::unique_ptr<QGuiApplication> StartOffscreenGui(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    RegisterFontSubstitutions();
    return app;
}

} // namespace saegimteul
