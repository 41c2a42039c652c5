// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <system_error>

class QSizeF;
class QString;

namespace saegimteul {

// How mending a PDF file went.
enum class MendResult
{
    Mended,      // the file holds the mended document
    Unreadable,  // qpdf could not read it as a PDF, or not write it again: it is left as it was
    WriteFailed, // the mended document could not be put in its place: it is left as it was
};

// Mends what Qt's PDF engine writes in the PDF file at `path`, so that readers see the sheets at
// their size, the faces as the subsets they are, the text as it was written and its glyphs where
// they were drawn:
// - Qt gives each page a size in whole points (842 × 595 for A4): each page becomes `sheet`
//   points (841.89 × 595.28) with its top-left corner where it was, which is where the drawing
//   starts;
// - each font's name gets the subset tag that Qt gives only its font descriptor ("QABCDE+Face");
// - Qt maps each glyph back to the lowest code point that shows it, and in the CJK faces a
//   Kangxi radical (U+2F00 …) shares its glyph with the ideograph it stands for (⽞ and 玄): such a
//   glyph is mapped to the ideograph instead;
// - each text object is drawn as the clip of its glyphs, filled, which viewers place to a
//   fraction of a pixel where they put glyphs drawn as text on whole pixels.
// The images and fonts stay as they are. The file is replaced as a whole or not at all; `cause`
// is left empty, or for WriteFailed at the system's reason when one was given. Running out of
// memory is thrown.
MendResult MendPdf(const QString& path, const QSizeF& sheet, std::error_code& cause);

// MendPdf over the file at `path` with the pages of the files `more` (further parts of the same
// document from Qt's engine, drawn apart) after its own, in order: each part keeps its own subsets
// of the faces, those whose names another has already taken tagged anew. The files `more` stay as
// they are; Unreadable when one of them cannot be read.
MendResult MendPdf(const QString& path, const QStringList& more, const QSizeF& sheet,
                   std::error_code& cause);

} // namespace saegimteul
