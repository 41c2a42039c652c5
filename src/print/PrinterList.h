// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace saegimteul {

// One print queue as the print system reports it.
struct PrinterEntry
{
    QString name;
    bool remote = false; // a connection to another computer's queue
};

// The entries of the printer choice and the one it starts on.
struct PrinterList
{
    QStringList names;         // the local queues first, then the remote ones
    int32_t defaultIndex = -1; // the entry to select; −1 only when there is none
};

// Orders `printers` as the printer choice lists them: the local queues, then the remote ones,
// each group in the given order, so that a name reported in both groups appears twice. The entry
// to select is the last one equal to `defaultName` (compared with case), else the first entry.
PrinterList OrderPrinterList(const QList<PrinterEntry>& printers, const QString& defaultName);

// The printers the user can print to, as CUPS reports them, in the order above and with the
// default printer's entry. Empty, with no entry to select, when there are no printers.
PrinterList ListPrinters();

} // namespace saegimteul
