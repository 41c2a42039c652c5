// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/LayoutCatalog.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace saegimteul {

// The searchable list of every layout, the label templates' among them: a filter line that keeps
// the rows whose name, stock, size or paper hold each of its words as they are typed, and
// one row a layout with its card size and paper and its cards per sheet. The arrow and page keys
// on the filter line move through the rows; Enter on the filter line or on a row, or a double
// click, chooses it; Escape chooses none.
class CTemplateListDlg final : public QDialog
{
    Q_OBJECT

public:
    // `current` is shown chosen.
    CTemplateListDlg(const std::vector<CatalogLayout>& layouts, const QString& current,
                     QWidget* parent = nullptr);

    // The name of the layout chosen; empty until one is.
    QString Chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Filter(const QString& text);
    void Choose(const QTreeWidgetItem* row);

    QLineEdit* m_filter = nullptr;
    QTreeWidget* m_rows = nullptr;
    QString m_chosen;
};

} // namespace saegimteul
