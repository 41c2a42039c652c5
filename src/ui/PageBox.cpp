// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PageBox.h"

#include "messages/Messages.h"
#include "ui/PreviewWidget.h"
#include "ui/QtText.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <string_view>

namespace saegimteul {

CPageBox::CPageBox(CPreviewWidget& preview, QWidget* parent) : QSpinBox(parent), m_preview(preview)
{
    // ◀ and ▶ beside it are its buttons; the number alone takes its width.
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignCenter);
    // A page of several digits is shown once typed, not at each digit.
    setKeyboardTracking(false);
    Follow();
    connect(&m_preview, &CPreviewWidget::Paged, this, &CPageBox::Follow);
    connect(this, &QSpinBox::valueChanged, this,
            [this](int page) { m_preview.ShowPage(page - 1); });
}

void CPageBox::Follow()
{
    // The place is told, not chosen.
    const QSignalBlocker blocker(this);
    const int32_t pages = m_preview.Pages();
    setEnabled(pages > 0);
    if (pages == 0) {
        setRange(0, 0);
        setSuffix({});
        return;
    }
    const int32_t sides = m_preview.Sides();
    const int32_t position = m_preview.Position();
    const std::u16string_view format = sides == 1              ? kPreviewPageSuffix
                                       : position % sides == 0 ? kPreviewFrontSuffix
                                                               : kPreviewBackSuffix;
    setRange(1, pages);
    setSuffix(Tr(format).arg(pages));
    setValue(position / sides + 1);
}

QString CPageBox::textFromValue(int value) const
{
    return m_preview.Pages() == 0 ? QString() : QSpinBox::textFromValue(value);
}

void CPageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

} // namespace saegimteul
