// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrinterList.h"

#include <QPrinterInfo>

namespace saegimteul {

// Queue names and remote flags gathered from Qt in ListPrinters pass to OrderPrinterList, which
// works on those values alone.
PrinterList OrderPrinterList(const QList<PrinterEntry>& printers, const QString& defaultName)
{
    PrinterList list;
    // One pass per group keeps the given order within each: remote A, local B, local C become B,
    // C, A.
    for (const bool remote : {false, true}) {
        for (const PrinterEntry& printer : printers) {
            if (printer.remote == remote) {
                list.names.append(printer.name);
            }
        }
    }
    if (list.names.isEmpty()) {
        return list;
    }
    list.defaultIndex = 0;
    // The loop runs on past a match, so names A, B, A with default A end at index 2.
    for (int32_t i = 0; i < list.names.size(); ++i) {
        if (list.names[i] == defaultName) {
            list.defaultIndex = i;
        }
    }
    return list;
}

PrinterList ListPrinters()
{
    QList<PrinterEntry> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        printers.append({info.printerName(), info.isRemote()});
    }
    return OrderPrinterList(printers, QPrinterInfo::defaultPrinterName());
}

} // namespace saegimteul
