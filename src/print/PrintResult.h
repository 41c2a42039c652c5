// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Free of Qt, so that the words for each outcome (messages/Messages.h) need none either.

namespace saegimteul {

// How a print job ended.
enum class PrintResult
{
    Sent,            // every page of every copy went out in one document
    NothingToPrint,  // no cards (the last load failed), no pages (or some beyond the list) or no
                     // copies: nothing started
    NoPrinter,       // no printer, or its queue is no longer there
    Refused,         // the printer or the PDF file did not take the document
    Stopped,         // the queue took the document but is stopped: it waits there
    PageNotPrepared, // a page could not be drawn at the printer's resolution: the job was given up
    Cancelled,       // given up at the caller's word: what went out of it is withdrawn
    OutOfMemory,     // the job's memory could not be had: it was given up as Cancelled leaves it
};

} // namespace saegimteul
