// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramMessage.h"

#include "settings/Names.h"
#include "ui/QtText.h"

#include <QMessageBox>
#include <QString>

namespace saegimteul {

void ShowProgramMessage(const QString& text, QWidget* over)
{
    QMessageBox box(QMessageBox::NoIcon, Tr(kProgramName), text, QMessageBox::Ok, over);
    // exec() runs an event loop of its own, so timers and repaints go on while the caller waits.
    box.exec();
}

bool AskProgramQuestion(const QString& text, QWidget* over)
{
    QMessageBox box(QMessageBox::NoIcon, Tr(kProgramName), text, QMessageBox::Yes | QMessageBox::No,
                    over);
    box.setDefaultButton(QMessageBox::No);
    // Anything but a press of Yes, such as closing the box, counts as no.
    return box.exec() == QMessageBox::Yes;
}

} // namespace saegimteul
