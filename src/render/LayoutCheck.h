// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"

namespace saegimteul {

// What keeps a layout from being printed as it stands.
enum class LayoutFault
{
    None,
    OffPaper, // a card reaches beyond an edge of the page
    Overlap,  // neighbouring cards share ground: a pitch shorter than the card
};

// Lengths a hundredth of a micrometre apart count as equal, so that sums of decimal millimetres
// meet the edge they name.
inline constexpr double kLayoutSlackMm = 1e-5;
// Label stock's published numbers are rounded, some by a millimetre or so: a template's cards
// may pass the edge or their neighbours by this much.
inline constexpr double kTemplateSlackMm = 2.0;

// The first fault of `layout`, a page checked before its cards: cards off the paper are told
// even where they overlap too, a card passing an edge or its neighbour by `slackMm` or less
// counting as on the paper and apart. Its grid has at least one column and one row and its cards
// a size; a pitch matters only where there is a next card to reach.
LayoutFault CheckLayout(const CardLayout& layout, double slackMm = kLayoutSlackMm);

} // namespace saegimteul
