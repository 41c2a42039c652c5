// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PrinterOptions.h"

#include <QDialog>
#include <QList>
#include <QPageSize>

class QComboBox;
class QPrinter;

namespace saegimteul {

// The settings of a printer of the print server in one window: its paper and orientation, then
// its own options as CUPS reports them (the IPP settings, then its driver's, group by group),
// each starting from what the printer holds now. Accepted, it sets the printer to what the user
// chose, so that its page and its next jobs follow; cancelled, it leaves the printer as it was.
// Each choice is a combo box named after its option (`paper`, `orientation`, `sides`, a PPD
// keyword), holding the option's value as its data.
class CPrinterOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    CPrinterOptionsDlg(QPrinter& printer, PrinterOffer offer, QWidget* parent = nullptr);

    void accept() override;

private:
    QWidget* CreateChoices();

    QPrinter& m_printer;
    PrinterOffer m_offer;
    QList<QPageSize> m_pageSizes; // by place in m_paper
    QComboBox* m_paper = nullptr;
    QComboBox* m_orientation = nullptr;
    QList<QComboBox*> m_optionBoxes; // by place in m_offer.options
};

} // namespace saegimteul
