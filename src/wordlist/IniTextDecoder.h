#pragma once

#include "IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Turns a file's bytes, handed over in order in pieces of any size, into UTF-16 text: the
// units after an FF FE mark, else 8-bit text in the given code page (UTF-8 after an EF BB BF
// mark) up to its first zero byte. The mark never reaches the text.
class CIniTextDecoder
{
public:
    // Sets up for `size` bytes whose first ones are `head` (at least 3 of them, or all).
    // False when they hold no text: fewer than 2 bytes, a code page other than UTF-8, or no
    // memory for the text.
    bool Begin(size_t size, std::string_view head, uint32_t codePage);

    // Decodes the next bytes; returns how many it took. The rest (fewer than 4 bytes, the
    // start of a character that may go on) goes in front of the next piece. All of the
    // `last` piece is taken; an odd last byte of UTF-16 is left out.
    size_t Feed(std::string_view bytes, bool last);

    size_t Units() const { return size_t(m_out - m_text.get()); }
    size_t LineFeeds() const { return m_lineFeeds; }

    // The text, its unused room given back (the block stays where it is when it can).
    IniText TakeText();

private:
    // Room for `units` more units; the block grows by doubling, within m_maxUnits.
    bool Reserve(size_t units);

    IniText m_text;
    size_t m_capacity = 0; // units the block holds
    size_t m_maxUnits = 0; // units the whole file can decode to
    char16_t* m_out = nullptr;
    size_t m_skip = 0; // bytes of the mark still to pass over
    size_t m_lineFeeds = 0;
    bool m_utf16 = false;
    bool m_ended = false;
};
