// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/RegStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saegimteul {

// The settings' values as the store holds them: what a number or a text is written as, and what
// is accepted as one when read, as the registry's queries accept it.

// The data as a little-endian number, as a query into a zeroed 4-byte buffer gives it, whatever
// the type; none for an absent value or for data longer than 4 bytes, which such a query refuses.
std::optional<uint32_t> NumberFrom(const std::optional<RegValue>& value);

// The text of a string value (REG_SZ, REG_EXPAND_SZ taken literally, or the first string of a
// REG_MULTI_SZ): its data as UTF-16LE up to the first null code unit or the end, an odd last byte
// being the low byte of a last unit. None for an absent value, another type or zero bytes of data.
std::optional<std::u16string> TextFrom(const std::optional<RegValue>& value);

// A REG_DWORD of `number`, 4 bytes little-endian.
RegValue DwordValue(uint32_t number);

// A REG_SZ of `text` up to its first null, with no terminating null.
RegValue SzValue(std::u16string_view text);

} // namespace saegimteul
