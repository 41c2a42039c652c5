// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FileListView.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyleOptionViewItem>
#include <utility>

namespace saegimteul {

CFileListView::CFileListView(QWidget* parent, std::function<void()> stateChanged)
    : QTreeView(parent), m_stateChanged(std::move(stateChanged))
{
}

void CFileListView::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QTreeView::setSelectionModel(selectionModel);
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this,
            [this] { OnStateChanged(); });
    connect(selectionModel, &QItemSelectionModel::currentChanged, this,
            [this] { OnStateChanged(); });
}

bool CFileListView::viewportEvent(QEvent* event)
{
    EventScope scope(*this);
    const bool handled = QTreeView::viewportEvent(event);
    // While a button is held the pointer may sweep across rows: only where it is let go counts.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        m_buttonHeld = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_buttonHeld = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    }
    return handled;
}

void CFileListView::keyPressEvent(QKeyEvent* event)
{
    EventScope scope(*this);
    QTreeView::keyPressEvent(event);
}

void CFileListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    // The style marks neither the focused list nor its current row, so without this a Tab onto
    // the list would show nothing.
    if (!hasFocus() || index != currentIndex()) {
        return;
    }
    const bool selected = selectionModel()->isSelected(index);
    painter->save();
    painter->setPen(QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
                         0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

bool CFileListView::ButtonHeld() const
{
    // A release that never came (a lost grab, a window hidden meanwhile) holds nothing back.
    return m_buttonHeld && QGuiApplication::mouseButtons() != Qt::NoButton;
}

void CFileListView::OnStateChanged()
{
    if (m_eventDepth > 0 || ButtonHeld()) {
        m_changePending = true;
        return;
    }
    m_stateChanged();
}

CFileListView::EventScope::EventScope(CFileListView& view) : m_view(view)
{
    ++m_view.m_eventDepth;
}

CFileListView::EventScope::~EventScope()
{
    if (--m_view.m_eventDepth == 0 && !m_view.ButtonHeld() &&
        std::exchange(m_view.m_changePending, false)) {
        m_view.m_stateChanged();
    }
}

} // namespace saegimteul
