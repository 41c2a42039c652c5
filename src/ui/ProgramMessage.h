// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace saegimteul {

// The program's message box: titled "새김틀", saying `text`, with one OK button and no icon,
// modal over `over`; returns when the user has dismissed it.
void ShowProgramMessage(const QString& text, QWidget* over);
// The program's question in the same box, with the buttons "예" and "아니요" ("아니요" the
// default, and Esc's); whether the user answered "예".
bool AskProgramQuestion(const QString& text, QWidget* over);

} // namespace saegimteul
