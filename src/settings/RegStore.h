// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saegimteul {

// Registry value types, numbered as the registry numbers them (and as `hex(N):` names them).
enum RegType : uint32_t
{
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
    kRegQword = 11,
};

// One stored value: its type and its raw data bytes, exactly as the registry would hold them.
struct RegValue
{
    uint32_t type = kRegNone;
    std::vector<uint8_t> data;

    bool operator==(const RegValue&) const = default;
};

// A registry export (`.reg` text, "Windows Registry Editor Version 5.00") held line by line, so
// that it can be read as typed values and written back with every line it does not change kept
// byte for byte.
//
// Text layout: `[KEY\PATH]` starts a key; `"name"=value` (or `@=value` for the unnamed value)
// defines a value of the key above it, where value is `dword:XXXXXXXX`, `"text"` (REG_SZ whose
// data are the text's UTF-16LE code units, no terminating null; `\\` and `\"` escaped), `hex:..`
// (REG_BINARY) or `hex(N):..` (type N), hex lists being comma-separated byte pairs that may go on
// over lines ending in `\`. Blank lines and `;` comments are kept. A line that fits none of these
// is kept verbatim and defines nothing. The text is UTF-8; a name or string that is not valid
// UTF-8 makes its line one that defines nothing. Line ends are LF, CRLF or a lone CR.
//
// Any bytes are accepted (NUL bytes, invalid UTF-8, binary data): parsing never fails, its work
// is linear in the size of the text, and Serialize() of a freshly parsed store gives back exactly
// the bytes it was parsed from.
class CRegStore
{
public:
    static constexpr std::string_view kSignature = "Windows Registry Editor Version 5.00";

    // Splits `text` into lines and classifies each one. Never fails.
    static CRegStore Parse(std::string_view text);

    // The value `name` of key `keyPath` (the text between the brackets, without them). Key paths
    // and value names compare without case for A–Z only. When a key or value appears more than
    // once, the last definition counts, as an import of the file would leave it. None when absent.
    std::optional<RegValue> Find(std::string_view keyPath, std::u16string_view name) const;

    // Makes `name` of key `keyPath` hold `value`: every line that defines it is rewritten in
    // place; when there is none, a line is added after the last line of the key's last section;
    // when the key is missing, its section is added at the end. A store that does not start with
    // the signature line gets one. Lines added take the line end of the store's first line, or
    // CR LF where an LF would join a lone CR beside them into one line end. Returns false,
    // changing nothing, for a key path or name that the text cannot hold (an LF or a CR, a lone
    // surrogate).
    bool Set(std::string_view keyPath, std::u16string_view name, const RegValue& value);

    // The whole text: unchanged lines exactly as parsed, rewritten and added lines in between.
    std::string Serialize() const;

private:
    enum class Kind
    {
        Other, // blank, comment, signature, or a line that defines nothing
        Key,
        Value,
    };
    struct Entry
    {
        Kind kind = Kind::Other;
        std::string text;    // its physical lines, line ends included
        std::string keyPath; // Key
        std::u16string name; // Value
        RegValue value;      // Value
    };

    bool StartsWithSignature() const;
    void AddSignature();
    // Where a new value of the key section starting at entry `key` goes.
    size_t InsertionPoint(size_t key) const;
    // The line end of a line `content` added between the texts `before` and `after`: the store's
    // own, unless it would join a lone CR beside it into one CR LF, which would lose a line.
    std::string_view AddedLineEnd(std::string_view before, std::string_view content,
                                  std::string_view after) const;
    // Inserts the line `entry`, whose text is given without its line end, before entry `at`,
    // ending the line before it first when that one has none.
    void InsertEntry(size_t at, Entry entry);

    std::string m_bom; // a UTF-8 byte-order mark before the first line, kept as found
    std::vector<Entry> m_entries;
    std::string m_eol = "\n";
};

} // namespace saegimteul
