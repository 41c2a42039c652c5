#pragma once

// The text rules every part of the word-list code shares: white space and trimming, the
// ASCII-only case folding of names, and UTF-8 decoding as the word-list format expects it.

#include <cstddef>
#include <string>
#include <string_view>

// True for the white space of word lists: U+0009 to U+000D, U+0020, U+0085, U+00A0 and the
// space separators above U+00FF (U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000). U+FFFF never is.
constexpr bool IsWhiteSpace(char16_t c)
{
    if (c > 0x3000) // Hangul and Hanja: one comparison
        return false;
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x2000)
        return c == 0x85 || c == 0xA0 || c == 0x1680;
    return c <= 0x200A || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// `text` without white space at either end.
constexpr std::u16string_view Trim(std::u16string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return {text.data() + begin, end - begin};
}

// Lowers the letters A to Z and nothing else.
constexpr char16_t LowerAsciiLetter(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// `text` with A to Z lowered; every other character as it is.
std::u16string LowerAsciiLetters(std::u16string_view text);

// True when the texts are equal with A to Z compared without case and everything else exactly.
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

struct Utf8Decoded
{
    size_t consumed;  // bytes taken; with `more`, the rest (at most 3) is for the next call
    size_t units;     // UTF-16 code units written
    size_t lineFeeds; // how many of them are LF
    bool ended;       // a zero byte ended the text
};

// Decodes UTF-8 up to the first zero byte or the end of `bytes`, whichever comes first, into
// `out`, which must have room for bytes.size() code units (never more are written). Every
// maximal invalid subpart (a stray or truncated sequence, an overlong form, an encoded
// surrogate, a value above U+10FFFF) becomes one U+FFFD, as the platform converter does;
// characters above U+FFFF become surrogate pairs. With `more`, the text goes on in bytes that
// a later call gets: the last 3 bytes, which may begin a sequence that goes on there, are left
// for that call, so that a text decodes alike whatever its pieces.
Utf8Decoded DecodeUtf8(std::string_view bytes, char16_t* out, bool more = false);

// The same decoding into a string; never fails, so any byte string (a file name) has a text.
std::u16string DecodeUtf8(std::string_view bytes);
