// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReadingFit.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace saegimteul {

namespace {

// The width of `text` on one line in `font`.
double WidthOf(const QFont& font, const QString& text)
{
    return CBoxText(font, QRectF(), Qt::AlignCenter, text).Width();
}

// `words` filled line by line, each line as long as it stays no wider than `width`; a word wider
// than that alone on its line.
QStringList Wrap(const QFont& font, const QStringList& words, double width)
{
    QStringList lines;
    for (const QString& word : words) {
        if (!lines.isEmpty()) {
            const QString longer = lines.back() + QLatin1Char(' ') + word;
            if (WidthOf(font, longer) <= width) {
                lines.back() = longer;
                continue;
            }
        }
        lines.append(word);
    }
    return lines;
}

// The lines of `words` at `font`'s size when each fits the width and at most fit.maxLines of
// them fit the height; none (empty) otherwise.
QStringList LinesThatFit(const QFont& font, const QStringList& words, const ReadingFit& fit)
{
    const QStringList lines = Wrap(font, words, fit.width);
    if (lines.size() > fit.maxLines ||
        std::any_of(lines.cbegin(), lines.cend(),
                    [&](const QString& line) { return WidthOf(font, line) > fit.width; }) ||
        double(lines.size()) * CBoxText(font, QRectF(), Qt::AlignCenter, lines[0]).Height() >
            fit.height)
        return {};
    return lines;
}

// `lines` of `words` made as even as their count allows: wrapped at the narrowest width, found
// to a fraction of `width`, that keeps them as few.
QStringList Evened(const QFont& font, const QStringList& words, QStringList lines, double width)
{
    double narrow = 0, wide = width; // wraps onto more lines, onto as many
    for (int step = 0; step < 12 && lines.size() > 1; ++step) {
        const double middle = (narrow + wide) / 2;
        QStringList tried = Wrap(font, words, middle);
        if (tried.size() > lines.size()) {
            narrow = middle;
        } else {
            wide = middle;
            lines = std::move(tried);
        }
    }
    return lines;
}

// `words` joined into the readings they make: each up to a word that ends in a comma.
QStringList ReadingsOf(const QStringList& words)
{
    QStringList readings;
    bool ended = true;
    for (const QString& word : words) {
        if (ended)
            readings.append(word);
        else
            readings.back() += QLatin1Char(' ') + word;
        ended = word.endsWith(QLatin1Char(','));
    }
    return readings;
}

// The lines in `font`, stacked at the pitch of their height about the middle of `box`; one line
// centred in the whole box and cut at its edges.
std::vector<CBoxText> Stacked(const QFont& font, const QRectF& box, const QStringList& lines)
{
    std::vector<CBoxText> stacked;
    if (lines.size() == 1)
        stacked.emplace_back(font, box, Qt::AlignCenter, lines[0]);
    if (lines.size() < 2)
        return stacked;
    const double pitch = CBoxText(font, QRectF(), Qt::AlignCenter, lines[0]).Height();
    const double top = box.center().y() - pitch * double(lines.size()) / 2;
    for (qsizetype i = 0; i < lines.size(); ++i)
        stacked.emplace_back(font, QRectF(box.left(), top + pitch * double(i), box.width(), pitch),
                             Qt::AlignCenter, lines[i]);
    return stacked;
}

// The text centred in `box`, in the largest em height from the font's own down to `smallest` at
// which it is no wider than `width` pixels; cut at the edges as ever when even that is too wide.
CBoxText FittedText(const QFont& font, const QRectF& box, const QString& text, double width,
                    int32_t smallest)
{
    CBoxText fitted(font, box, Qt::AlignCenter, text);
    const int em = font.pixelSize();
    if (fitted.Width() <= width || width <= 0 || em - 1 < smallest)
        return fitted;
    // The width follows the size nearly, not exactly, in proportion (glyphs sit on whole
    // pixels): from a little above that estimate, step down to the first size that fits.
    const double estimate = std::floor(double(em) * width / fitted.Width());
    QFont smaller = font;
    for (int size = int(std::clamp(estimate + 2, double(smallest), double(em - 1)));
         size >= smallest; --size) {
        smaller.setPixelSize(size);
        CBoxText candidate(smaller, box, Qt::AlignCenter, text);
        if (candidate.Width() <= width)
            return candidate;
        fitted = std::move(candidate);
    }
    return fitted; // at the smallest size, still too wide: cut at the edges
}

} // namespace

std::vector<CBoxText> FitReading(const QFont& font, const QRectF& lineBox, const QRectF& wrapBox,
                                 const QString& text, const ReadingFit& fit)
{
    std::vector<CBoxText> lines;
    lines.push_back(FittedText(font, lineBox, text, fit.width, fit.oneLineSmallest));
    if (lines[0].Width() <= fit.width || fit.width <= 0 || fit.height <= 0)
        return lines;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return lines;

    QFont sized = font;
    const auto at = [&sized](int32_t size) -> const QFont& {
        sized.setPixelSize(std::max(1, size));
        return sized;
    };
    const bool cut = std::any_of(words.cbegin(), words.cend(), [&](const QString& word) {
        return WidthOf(at(fit.cutSize), word) > fit.width;
    });
    if (cut) {
        // The words that fit keep to their lines; past the last line the rest runs on, cut.
        QStringList wrapped = Wrap(at(fit.cutSize), words, fit.width);
        while (wrapped.size() > std::max(1, fit.maxLines)) {
            wrapped[wrapped.size() - 2] += QLatin1Char(' ') + wrapped.back();
            wrapped.removeLast();
        }
        return Stacked(sized, wrapBox, wrapped);
    }
    // The largest size at which `units` fit: smaller sizes fit as well as larger ones do, so
    // halve the range of sizes between one known to fit (or the smallest) and one known not to.
    const auto largest = [&](const QStringList& units, QStringList& best) {
        int32_t fits = 1, fails = font.pixelSize() + 1;
        best = LinesThatFit(at(1), units, fit);
        while (fails - fits > 1) {
            const int32_t middle = fits + (fails - fits) / 2;
            QStringList tried = LinesThatFit(at(middle), units, fit);
            if (tried.isEmpty()) {
                fails = middle;
            } else {
                fits = middle;
                best = std::move(tried);
            }
        }
        return best.isEmpty() ? 0 : fits;
    };
    // Several readings ("즐거울 락, 노래 악") break between them where they fit so from half the
    // em height up, not inside one.
    QStringList units = ReadingsOf(words);
    QStringList best;
    int32_t size = units.size() > 1 ? largest(units, best) : 0;
    if (size < fit.cutSize) {
        units = words;
        size = largest(units, best);
    }
    if (best.isEmpty()) // not even at one pixel: the words on one line, as small as can be
        best = {words.join(QLatin1Char(' '))};
    const QFont& chosen = at(std::max(size, 1));
    return Stacked(chosen, wrapBox, Evened(chosen, units, best, fit.width));
}

} // namespace saegimteul
