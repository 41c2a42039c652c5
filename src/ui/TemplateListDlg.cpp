// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TemplateListDlg.h"

#include "messages/Messages.h"
#include "ui/QtText.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace saegimteul {

namespace {

using namespace Qt::StringLiterals;

// What a row's filter looks in, beyond what it shows.
constexpr int kSearchedRole = Qt::UserRole;

// The order is shared with the header labels and with the texts each row is built from, so a
// column moved or added here has to move in both.
enum Column
{
    kNameColumn,
    kSizeColumn,
    kCardsColumn,
};

// "88.9 × 50.8 mm · Letter"
QString SizeText(const CardLayout& layout)
{
    // Four significant digits, trailing zeros dropped: 88.9 gives "88.9" and 54.0 gives "54". The
    // paper's name goes in last, so a "%1" in it would not be taken for a place to fill.
    return u"%1 × %2 mm · %3"_s.arg(layout.cardWidthMm, 0, 'g', 4)
        .arg(layout.cardHeightMm, 0, 'g', 4)
        .arg(Utf8Text(layout.paper.name));
}

} // namespace

// Rows keep the order of `layouts`, as the tree is never sorted. Each row carries its own search
// text, so filtering needs nothing of `layouts` afterwards.
CTemplateListDlg::CTemplateListDlg(const std::vector<CatalogLayout>& layouts,
                                   const QString& current, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Tr(kTemplateListTitle));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(u"templateFilter"_s);
    m_filter->setPlaceholderText(Tr(kTemplateFilterPlaceholder));
    m_filter->setClearButtonEnabled(true);
    m_rows = new QTreeWidget(this);
    m_rows->setObjectName(u"templateList"_s);
    m_rows->setRootIsDecorated(false);
    m_rows->setUniformRowHeights(true);
    m_rows->setAllColumnsShowFocus(true);
    m_rows->setHeaderLabels(
        {Tr(kTemplateNameHeader), Tr(kTemplateSizeHeader), Tr(kTemplateCardsHeader)});
    // Gathered first and added in one call, so that the view takes in the whole list at once; the
    // tree owns the rows from then on.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(layouts.size()));
    for (const CatalogLayout& entry : layouts) {
        const CardLayout& layout = entry.layout;
        auto* row = new QTreeWidgetItem(QStringList{Utf8Text(layout.name), SizeText(layout),
                                                    QString::number(layout.CardsPerPage())});
        row->setTextAlignment(kCardsColumn, Qt::AlignRight | Qt::AlignVCenter);
        const QString stock = Utf8Text(entry.stock);
        if (!stock.isEmpty())
            row->setToolTip(kNameColumn, stock);
        // The size found as "85x54" too, as stock is often named.
        row->setData(
            kNameColumn, kSearchedRole,
            QStringList{
                row->text(kNameColumn), stock, row->text(kSizeColumn),
                u"%1x%2"_s.arg(layout.cardWidthMm, 0, 'g', 4).arg(layout.cardHeightMm, 0, 'g', 4)}
                .join(u' '));
        rows.append(row);
    }
    m_rows->addTopLevelItems(rows);
    m_rows->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_rows->header()->setSectionResizeMode(kSizeColumn, QHeaderView::ResizeToContents);
    m_rows->header()->setSectionResizeMode(kCardsColumn, QHeaderView::ResizeToContents);
    // A header stretches its last column by default, which would take width from the names.
    m_rows->header()->setStretchLastSection(false);
    // Matches the whole name, case included, in the first column. With no match no row is made
    // current here.
    const QList<QTreeWidgetItem*> chosen = m_rows->findItems(current, Qt::MatchExactly);
    if (!chosen.isEmpty()) {
        m_rows->setCurrentItem(chosen.front());
        m_rows->scrollToItem(chosen.front(), QAbstractItemView::PositionAtCenter);
    }

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_filter);
    column->addWidget(m_rows);
    resize(560, 440);

    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) { Filter(text); });
    connect(m_filter, &QLineEdit::returnPressed, this, [this] { Choose(m_rows->currentItem()); });
    connect(m_rows, &QTreeWidget::itemActivated, this,
            [this](const QTreeWidgetItem* row) { Choose(row); });
    // The dialog sees the filter line's keys before the line does, which eventFilter relies on.
    m_filter->installEventFilter(this);
    m_filter->setFocus();
}

// Lets the user move through the rows while the focus, and so the typing, stays on the filter
// line.
bool CTemplateListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Delivered before the call returns, so the event is still valid; returning true then
            // keeps it from the line edit as well.
            QCoreApplication::sendEvent(m_rows, event);
            return true;
        // Other keys, Left, Right, Home and End among them, still edit the text.
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each word may match anywhere in the row's search text, in any order and case: "letter 88.9"
// keeps a row reading "88.9 × 50.8 mm · Letter". Empty or blank text gives no words, and all_of
// over none is true, so every row shows.
void CTemplateListDlg::Filter(const QString& text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // Stays null when no row matches.
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_rows->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_rows->topLevelItem(i);
        const QString searched = row->data(kNameColumn, kSearchedRole).toString();
        const bool shown = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return searched.contains(word, Qt::CaseInsensitive);
        });
        row->setHidden(!shown);
        if (shown && first == nullptr)
            first = row;
    }
    // Enter then chooses the row in sight: the current one while it is shown, else the first.
    if (m_rows->currentItem() == nullptr || m_rows->currentItem()->isHidden())
        m_rows->setCurrentItem(first);
}

void CTemplateListDlg::Choose(const QTreeWidgetItem* row)
{
    // Enter on the filter line passes the current row as it is, which may be none or one the
    // filter has hidden; the dialog then stays open.
    if (row == nullptr || row->isHidden())
        return;
    // Stored before accept(), so that Chosen() is already set for whatever runs when the dialog
    // finishes.
    m_chosen = row->text(kNameColumn);
    accept();
}

} // namespace saegimteul
