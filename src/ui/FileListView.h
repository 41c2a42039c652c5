// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>
#include <functional>

class QEvent;
class QItemSelectionModel;
class QKeyEvent;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

namespace saegimteul {

// The word-list file list, a view of one column (of CWordListFolders in the dialog). Qt moves
// the current item and the selection in separate steps of one click or key press; this view
// reports a change of either once, after the whole event has been handled, so that a passing
// combination (a selected item made current a moment before the same Ctrl-click deselects it) is
// never seen. While a mouse button is held, the report waits for its release: a drag across the
// rows reports once, for where it ends. Changes made by the program outside such an event are
// reported at once. While the list has the keyboard focus a dotted frame marks its current row,
// as a native list box shows it.
class CFileListView final : public QTreeView
{
public:
    CFileListView(QWidget* parent, std::function<void()> stateChanged);

    // Watches the current row and the selection of each selection model the view is given, as a
    // new model brings one.
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    void OnStateChanged();
    bool ButtonHeld() const;

    // Holds the report back while one event is handled, and gives it when that is done.
    class EventScope
    {
    public:
        explicit EventScope(CFileListView& view);
        ~EventScope();
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        CFileListView& m_view;
    };

    std::function<void()> m_stateChanged;
    int m_eventDepth = 0;
    bool m_changePending = false;
    bool m_buttonHeld = false;
};

} // namespace saegimteul
