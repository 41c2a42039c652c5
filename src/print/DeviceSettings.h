// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"

#include <QPageSize>
#include <QString>
#include <cstdint>
#include <memory>

class QPrinter;

namespace saegimteul {

// The printer named `printerName` with its settings as the printer has them now: its paper and
// orientation, at the finest resolution it offers up to 600 dpi (600 dpi when it names none up to
// that), with margins no wider than the printer needs (so that the printable area is all that the
// sheet allows), in grey. A fresh object on each call, so settings changed on an earlier one are
// not carried over. Null for an empty name or a printer that CUPS does not know.
std::unique_ptr<QPrinter> MakePrinter(const QString& printerName);

// A printer that prints into the PDF file `path`: the paper of `layout` as the page lies (an A4
// sheet in landscape orientation for the default), at `dpi` dots per inch, with no margins, in
// grey.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path, int32_t dpi,
                                         const CardLayout& layout = DefaultLayout());

// The paper `layout` is laid out on, as Qt names it.
QPageSize LayoutPaper(const CardLayout& layout);

// Sets `printer` to the paper of `layout`, so that its pages print at their own size and never
// scaled onto another paper: into a PDF file as the page lies, with no margins; on a printer
// turned as it is (a job turns the page onto it), with the margins the printer needs.
void UseLayoutPaper(QPrinter& printer, const CardLayout& layout);

} // namespace saegimteul
