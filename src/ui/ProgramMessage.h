// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace saegimteul {

// The program's message box: titled "새김틀", saying `text`, with one OK button and no icon,
// modal over `over`; returns when the user has dismissed it.
void ShowProgramMessage(const QString& text, QWidget* over);

} // namespace saegimteul
