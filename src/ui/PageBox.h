// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>
#include <cstdint>

class QKeyEvent;

namespace saegimteul {

class CPreviewWidget;

// The box between ◀ and ▶ that tells where the preview stands and takes a page to show: the
// page number with "/N" after it ("/N 앞면" or "/N 뒷면" with two-sided cards, as the page's
// front or back is shown), empty and disabled without cards. A page typed into it is shown on
// Enter or when the box loses the focus, its front with two-sided cards; the arrow keys and the
// wheel step through the pages. Page Up and Page Down are left to the dialog, which pages the
// preview by them as everywhere. The preview must outlive the box.
class CPageBox final : public QSpinBox
{
    Q_OBJECT

public:
    CPageBox(CPreviewWidget& preview, QWidget* parent);

protected:
    // No number without cards.
    QString textFromValue(int value) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows the preview's place.
    void Follow();

    CPreviewWidget& m_preview;
};

} // namespace saegimteul
