// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <utility>

class QPrinter;

namespace saegimteul {

// A printer's own settings beyond the paper and its orientation, as CUPS reports them, and how
// a QPrinter carries the ones chosen into its jobs.

// One setting: an IPP job attribute of the queue ("sides", "print-quality", …) or an option of
// its driver's PPD.
struct PrinterOption
{
    QString name;           // the job option's name: the IPP attribute or the PPD keyword
    QString text;           // the driver's label; empty for an IPP attribute
    QString group;          // the driver's group of options; empty for an IPP attribute
    QStringList values;     // the choices, as the job option spells them
    QStringList valueTexts; // the driver's label of each value; empty for an IPP attribute
    QString defaultValue;   // the printer's own choice; empty when CUPS names none

    bool IsIpp() const { return group.isEmpty(); }
};

// What a printer offers to be set up with.
struct PrinterOffer
{
    QList<QPageSize> pageSizes;   // its paper, as Qt's CUPS engine takes it
    QList<PrinterOption> options; // its IPP attributes first, then its driver's options
};

// What the CUPS queue `printer` offers. The IPP attributes are those of "sides",
// "print-quality", "print-color-mode", "media-source", "media-type" and "output-bin" that it
// supports, in that order, two-sided printing only in the ways Qt's engine can ask for; the
// driver's options (when the queue has a PPD) leave out the paper and what CUPS already reports
// as one of those attributes. Nothing when the server does not know the queue or does not answer
// within `timeout`: the CUPS calls run on a thread of their own, on a connection that gives up at
// that time, and the caller waits no longer than that whatever libcups does.
std::optional<PrinterOffer> ReadPrinterOffer(const QString& printer,
                                             std::chrono::milliseconds timeout);

// Sets `printer` on `size` in `orientation`, with margins no wider than the printer needs, as
// MakePrinter starts it.
void SetPaper(QPrinter& printer, const QPageSize& size, QPageLayout::Orientation orientation);

// The values `printer` carries into its jobs, by option name: "sides" always (its two-sided
// setting), and every CUPS job option it holds.
QMap<QString, QString> HeldChoices(const QPrinter& printer);

// The options, by name and value, that a job for `printer` goes to CUPS with, as Qt's CUPS engine
// sends them: its paper ("media"), "sides" as its two-sided setting, "landscape" on a landscape
// page, then every CUPS job option it holds.
QList<std::pair<QByteArray, QByteArray>> JobOptions(const QPrinter& printer);

// Makes `printer` carry the values `chosen` (by name) for `options` into its jobs, in place of
// those it held: "sides" as its two-sided setting, every other value that differs from the
// printer's own choice as a CUPS job option. An option left out of `chosen` takes the printer's
// own choice.
void HoldChoices(QPrinter& printer, const QList<PrinterOption>& options,
                 const QMap<QString, QString>& chosen);

} // namespace saegimteul
