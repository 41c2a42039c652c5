// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

class QKeyEvent;
class QWheelEvent;

namespace saegimteul {

// A combo box whose last entries are actions that open a dialog ("새 배치…", "다른 용지…"),
// marked by a value at kActionRole, after the entries to choose. Chosen from the drop-down list,
// an action is activated as any entry; the arrow keys, Home, End and the wheel on the closed box
// step among the other entries only, so that stepping through them never opens a dialog.
class CActionCombo final : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int kActionRole = Qt::UserRole + 1;

    using QComboBox::QComboBox;

    // Adds an action entry, `action` its value at kActionRole.
    void AddAction(const QString& text, int action);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Steps to the entry `to` (clamped to the entries to choose) and activates it, unless it is
    // the current one already.
    void StepTo(int to);
    int LastChoice() const;
};

} // namespace saegimteul
