// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ActionCombo.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

namespace saegimteul {

// Keys and wheel turns become a target index for StepTo, which holds it to the entries before the
// trailing actions. LastChoice finds that bound anew for each step from the values at kActionRole,
// so choices must be added before actions.
void CActionCombo::AddAction(const QString& text, int action)
{
    addItem(text);
    setItemData(count() - 1, action, kActionRole);
}

void CActionCombo::keyPressEvent(QKeyEvent* event)
{
    // With Alt the arrows open the list, as without actions.
    if (event->modifiers() & Qt::AltModifier) {
        QComboBox::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        StepTo(currentIndex() - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        StepTo(currentIndex() + 1);
        break;
    case Qt::Key_Home:
        StepTo(0);
        break;
    case Qt::Key_End:
        StepTo(LastChoice());
        break;
    default:
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CActionCombo::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        StepTo(currentIndex() + (delta > 0 ? -1 : 1));
    event->accept();
}

void CActionCombo::StepTo(int to)
{
    to = std::clamp(to, 0, LastChoice());
    if (to == currentIndex() || to < 0)
        return;
    setCurrentIndex(to);
    // setCurrentIndex does not emit activated by itself, so the step announces itself as a pick
    // from the list would.
    Q_EMIT activated(to);
}

int CActionCombo::LastChoice() const
{
    // With three choices and two actions, `last` goes 4, 3 and stops at 2.
    int last = count() - 1;
    while (last >= 0 && itemData(last, kActionRole).isValid())
        --last;
    return last;
}

} // namespace saegimteul
