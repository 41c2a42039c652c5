// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Cp949.h"
#include "wordlist/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace saegimteul {

// The encodings a word list's text may be in.
enum class TextEncoding : uint8_t
{
    Utf8,
    Cp949,
    Utf16Le,
    Utf16Be,
};

// How 8-bit text (without a UTF-16 mark) is read. A file without a UTF-8 mark is tried in the
// first encoding named and, when it is not valid there, in the next; text valid in neither is
// read as UTF-8 with a U+FFFD for each invalid sequence. Utf8 reads it so at once; None leaves
// such a file without text.
enum class EightBitOrder : uint8_t
{
    None,
    Utf8ThenCp949,
    Cp949ThenUtf8,
    Utf8,
};

// Turns a file's bytes, handed over in order in pieces of any size, into UTF-16 text: the
// units after an FF FE mark (UTF-16LE) or an FE FF mark (UTF-16BE), else 8-bit text as the order
// says (UTF-8 after an EF BB BF mark) up to its first zero byte. The mark never reaches the text.
// Trying another encoding means decoding the file again from its first byte, which only text
// that is not valid in the first one costs.
class CIniTextDecoder
{
public:
    // Chooses how the file whose first bytes are `head` (at least 3 of them, or all) is read.
    CIniTextDecoder(std::string_view head, EightBitOrder order);

    // The encoding the bytes are decoded in; none when they are not decoded.
    std::optional<TextEncoding> Encoding() const { return m_encoding; }
    // The encoding tried next when the bytes are not valid in this one; none when no other is.
    std::optional<TextEncoding> NextEncoding() const { return m_next; }

    // Sets up for a file of `size` bytes. False when they hold no text: fewer than 2 bytes, no
    // encoding, or no memory for the text.
    bool Begin(size_t size);

    // Decodes the next bytes; returns how many it took. The rest (fewer than 4 bytes, the
    // start of a character that may go on) goes in front of the next piece. All of the
    // `last` piece is taken; an odd last byte of UTF-16 is left out. None when the bytes are not
    // valid in the encoding and another one is tried: the text so far is dropped, and the file
    // is to be handed over again from its first byte.
    std::optional<size_t> Feed(std::string_view bytes, bool last);

    size_t Units() const { return size_t(m_out - m_text.get()); }
    size_t LineFeeds() const { return m_lineFeeds; }

    // The text, its unused room given back (the block stays where it is when it can).
    IniText TakeText();

private:
    bool IsUtf16() const
    {
        return m_encoding == TextEncoding::Utf16Le || m_encoding == TextEncoding::Utf16Be;
    }
    // Room for `units` more units; the block grows by doubling, within m_maxUnits.
    bool Reserve(size_t units);
    // Copies the units of UTF-16 bytes, each read by `Unit`; returns the bytes taken.
    template<char16_t (*Unit)(const unsigned char*)>
    size_t CopyUnits(std::string_view bytes, bool last);
    // Drops the text and turns to the next encoding.
    void StartOver();

    IniText m_text;
    size_t m_capacity = 0; // units the block holds
    size_t m_maxUnits = 0; // units the whole file can decode to
    char16_t* m_out = nullptr;
    std::optional<TextEncoding> m_encoding;
    std::optional<TextEncoding> m_next;
    std::optional<CCp949Decoder> m_cp949; // while CP949 is tried
    size_t m_markBytes = 0;
    size_t m_skip = 0; // bytes of the mark still to pass over
    size_t m_lineFeeds = 0;
    bool m_ended = false;
};

} // namespace saegimteul
