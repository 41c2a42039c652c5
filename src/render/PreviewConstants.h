#pragma once

#include <cstdint>

// The on-screen preview: the first page of the list at 2.6 pixels per millimetre, on a
// 32-bit canvas exactly one A4 landscape page in size.
inline constexpr double kPreviewScale = 2.6;
inline constexpr int32_t kPreviewWidth = 772;  // trunc(297 × 2.6)
inline constexpr int32_t kPreviewHeight = 546; // trunc(210 × 2.6)
inline constexpr int32_t kPreviewBitsPerPixel = 32;
inline constexpr int32_t kPreviewPage = 0;

static_assert(kPreviewWidth == int32_t(297 * kPreviewScale));
static_assert(kPreviewHeight == int32_t(210 * kPreviewScale));
