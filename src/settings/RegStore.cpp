// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RegStore.h"

#include "toolkit/AsciiCase.h"
#include "toolkit/Trim.h"
#include "toolkit/Utf16Le.h"
#include "toolkit/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace saegimteul {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Hex lists are wrapped like a registry export: no line longer than this, `\` included.
constexpr size_t kMaxHexLine = 80;
constexpr std::string_view kIndent = "  ";

// A CR ends a line, alone or before an LF, so that no line holds one.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line end of a physical line: LF, CR LF or a lone CR; empty for the text's last line
// without one.
std::string_view LineEnd(std::string_view line)
{
    if (line.ends_with("\r\n"))
        return "\r\n";
    if (line.ends_with('\n') || line.ends_with('\r'))
        return line.substr(line.size() - 1);
    return {};
}

// A physical line without its line end.
std::string_view Content(std::string_view line)
{
    return line.substr(0, line.size() - LineEnd(line).size());
}

// A physical line without its line end and the blanks around it.
std::string_view TrimmedContent(std::string_view line)
{
    return TrimIf(Content(line), IsBlank);
}

// Lines with their line ends; no empty line after a final line end.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t length = std::min(text.find_first_of("\r\n"), text.size());
        if (length < text.size())
            length += text.substr(length).starts_with("\r\n") ? 2 : 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// `"text"` with `\` and `"` escaped; none when the text is not well-formed UTF-16 or holds a
// code unit that `refused` rejects.
template<typename Refused>
std::optional<std::string> QuoteText(std::u16string_view text, Refused refused)
{
    for (const char16_t c : text) {
        if (refused(c))
            return std::nullopt;
    }
    const std::optional<std::string> utf8 = EncodeUtf8(text);
    if (!utf8)
        return std::nullopt;
    std::string quoted = "\"";
    for (const char c : *utf8) {
        if (c == '\\' || c == '"')
            quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::optional<std::string> QuoteName(std::u16string_view name)
{
    if (name.empty())
        return "@";
    return QuoteText(name, [](char16_t c) { return c == u'\n' || c == u'\r'; });
}

// A REG_SZ that reads back with exactly its data from `"text"`: an even number of bytes,
// well-formed UTF-16 and no control characters (so no null and no line break).
std::optional<std::string> QuoteSz(const std::vector<uint8_t>& data)
{
    if (data.size() % 2 != 0)
        return std::nullopt;
    return QuoteText(UnpackUtf16Le(data), [](char16_t c) { return c < 0x20; });
}

// The value line of `name` without its final line end, hex lists wrapped with `eol`.
std::optional<std::string> FormatValue(std::u16string_view name, const RegValue& value,
                                       std::string_view eol)
{
    std::optional<std::string> line = QuoteName(name);
    if (!line)
        return std::nullopt;
    *line += '=';
    char buffer[24];
    if (value.type == kRegDword && value.data.size() == 4) {
        const uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                (static_cast<uint32_t>(value.data[3]) << 24);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
        return *line + buffer;
    }
    if (value.type == kRegSz) {
        if (const std::optional<std::string> quoted = QuoteSz(value.data))
            return *line + *quoted;
    }
    if (value.type == kRegBinary)
        *line += "hex:";
    else {
        std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.type));
        *line += buffer;
    }
    size_t column = line->size();
    for (size_t i = 0; i < value.data.size(); ++i) {
        const bool last = i + 1 == value.data.size();
        std::snprintf(buffer, sizeof buffer, last ? "%02x" : "%02x,", value.data[i]);
        const size_t width = last ? 2 : 3 + 1; // room for a `\` after the comma
        if (column + width > kMaxHexLine && column > kIndent.size()) {
            *line += '\\';
            *line += eol;
            *line += kIndent;
            column = kIndent.size();
        }
        *line += buffer;
        column += last ? 2 : 3;
    }
    return line;
}

// Reads one value definition, `"name"=value` or `@=value`, from a line and, for hex lists, the
// lines it continues onto. Every step moves forward, so a definition costs at most its length.
class CValueParser
{
public:
    CValueParser(const std::vector<std::string_view>& lines, size_t first)
        : m_lines(lines), m_line(first), m_body(TrimEndIf(Content(lines[first]), IsBlank))
    {
    }

    bool Parse(std::u16string& name, RegValue& value)
    {
        SkipBlanks();
        if (Skip('@')) {
            name.clear();
        } else if (std::optional<std::u16string> quoted = QuotedText()) {
            name = std::move(*quoted);
        } else {
            return false;
        }
        SkipBlanks();
        if (!Skip('='))
            return false;
        SkipBlanks();
        if (Peek('"')) {
            const std::optional<std::u16string> text = QuotedText();
            if (!text)
                return false;
            value = RegValue{kRegSz, PackUtf16Le(*text)};
        } else if (SkipKeyword("dword:")) {
            const std::optional<uint32_t> n = HexNumber(8);
            if (!n)
                return false;
            value = RegValue{kRegDword,
                             {static_cast<uint8_t>(*n), static_cast<uint8_t>(*n >> 8),
                              static_cast<uint8_t>(*n >> 16), static_cast<uint8_t>(*n >> 24)}};
        } else if (SkipKeyword("hex")) {
            value = RegValue{kRegBinary, {}};
            if (Skip('(')) {
                const std::optional<uint32_t> type = HexNumber(8);
                if (!type || !Skip(')'))
                    return false;
                value.type = *type;
            }
            return Skip(':') && HexList(value.data);
        } else {
            return false;
        }
        SkipBlanks();
        return AtEnd();
    }

    // The last physical line the definition took.
    size_t LastLine() const { return m_line; }

private:
    bool AtEnd() const { return m_pos == m_body.size(); }
    bool Peek(char c) const { return !AtEnd() && m_body[m_pos] == c; }

    bool Skip(char c)
    {
        if (!Peek(c))
            return false;
        ++m_pos;
        return true;
    }

    bool SkipKeyword(std::string_view word)
    {
        if (!EqualsIgnoringAsciiCase(m_body.substr(m_pos, word.size()), word))
            return false;
        m_pos += word.size();
        return true;
    }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(m_body[m_pos]))
            ++m_pos;
    }

    // Blanks, and a `\` that ends the line together with the next line's leading blanks. A `\`
    // on the last line of the text just ends it.
    void SkipGap()
    {
        for (;;) {
            SkipBlanks();
            if (m_pos + 1 != m_body.size() || m_body[m_pos] != '\\')
                return;
            if (m_line + 1 == m_lines.size()) {
                m_pos = m_body.size();
                return;
            }
            m_body = TrimEndIf(Content(m_lines[++m_line]), IsBlank);
            m_pos = 0;
        }
    }

    std::optional<uint32_t> HexNumber(size_t maxDigits)
    {
        uint32_t number = 0;
        size_t digits = 0;
        for (; !AtEnd() && HexDigit(m_body[m_pos]) >= 0; ++m_pos, ++digits) {
            if (digits == maxDigits)
                return std::nullopt;
            number = (number << 4) | static_cast<uint32_t>(HexDigit(m_body[m_pos]));
        }
        if (digits == 0)
            return std::nullopt;
        return number;
    }

    // Comma-separated byte pairs up to the end of the definition; no trailing comma.
    bool HexList(std::vector<uint8_t>& data)
    {
        SkipGap();
        if (AtEnd())
            return true;
        for (;;) {
            const std::optional<uint32_t> byte = HexNumber(2);
            if (!byte)
                return false;
            data.push_back(static_cast<uint8_t>(*byte));
            SkipGap();
            if (AtEnd())
                return true;
            if (!Skip(','))
                return false;
            SkipGap();
            if (AtEnd())
                return false;
        }
    }

    // `"…"` on the current line, with `\\` and `\"` unescaped; it must be valid UTF-8.
    std::optional<std::u16string> QuotedText()
    {
        if (!Skip('"'))
            return std::nullopt;
        std::string bytes;
        for (;;) {
            if (AtEnd())
                return std::nullopt;
            char c = m_body[m_pos++];
            if (c == '"')
                break;
            if (c == '\\') {
                if (AtEnd() || (m_body[m_pos] != '\\' && m_body[m_pos] != '"'))
                    return std::nullopt;
                c = m_body[m_pos++];
            }
            bytes.push_back(c);
        }
        return DecodeUtf8Strict(bytes);
    }

    const std::vector<std::string_view>& m_lines;
    size_t m_line;
    std::string_view m_body;
    size_t m_pos = 0;
};

} // namespace

CRegStore CRegStore::Parse(std::string_view text)
{
    CRegStore store;
    if (text.starts_with(kBom)) {
        store.m_bom = kBom;
        text.remove_prefix(kBom.size());
    }
    const std::vector<std::string_view> lines = SplitLines(text);
    if (!lines.empty() && !LineEnd(lines.front()).empty())
        store.m_eol = LineEnd(lines.front());
    for (size_t i = 0; i < lines.size();) {
        Entry entry;
        size_t last = i;
        const std::string_view body = TrimmedContent(lines[i]);
        if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
            entry.kind = Kind::Key;
            entry.keyPath = body.substr(1, body.size() - 2);
        } else if (body.starts_with('"') || body.starts_with('@')) {
            CValueParser parser(lines, i);
            if (parser.Parse(entry.name, entry.value)) {
                entry.kind = Kind::Value;
                last = parser.LastLine();
            } else {
                entry.name.clear();
                entry.value = {};
            }
        }
        for (; i <= last; ++i)
            entry.text += lines[i];
        store.m_entries.push_back(std::move(entry));
    }
    return store;
}

std::optional<RegValue> CRegStore::Find(std::string_view keyPath, std::u16string_view name) const
{
    std::optional<RegValue> found;
    bool inKey = false;
    for (const Entry& entry : m_entries) {
        if (entry.kind == Kind::Key)
            inKey = EqualsIgnoringAsciiCase(keyPath, entry.keyPath);
        else if (inKey && entry.kind == Kind::Value && EqualsIgnoringAsciiCase(name, entry.name))
            found = entry.value;
    }
    return found;
}

bool CRegStore::Set(std::string_view keyPath, std::u16string_view name, const RegValue& value)
{
    const std::optional<std::string> line = FormatValue(name, value, m_eol);
    if (!line || keyPath.find_first_of("\r\n") != std::string_view::npos)
        return false;
    if (!StartsWithSignature())
        AddSignature();

    bool replaced = false;
    bool inKey = false;
    size_t lastKey = m_entries.size();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (entry.kind == Kind::Key) {
            inKey = EqualsIgnoringAsciiCase(keyPath, entry.keyPath);
            if (inKey)
                lastKey = i;
        } else if (inKey && entry.kind == Kind::Value &&
                   EqualsIgnoringAsciiCase(name, entry.name)) {
            // The registry keeps a value's name as first written; so does the file.
            entry.text = FormatValue(entry.name, value, m_eol).value_or(*line) +
                         std::string(LineEnd(entry.text));
            entry.value = value;
            replaced = true;
        }
    }
    if (replaced)
        return true;

    if (lastKey == m_entries.size()) {
        const std::string_view previous = m_entries.back().text;
        if (!TrimmedContent(previous).empty())
            InsertEntry(m_entries.size(), Entry{Kind::Other, {}, {}, {}, {}});
        lastKey = m_entries.size();
        InsertEntry(
            lastKey,
            Entry{Kind::Key, "[" + std::string(keyPath) + "]", std::string(keyPath), {}, {}});
    }
    InsertEntry(InsertionPoint(lastKey),
                Entry{Kind::Value, *line, {}, std::u16string(name), value});
    return true;
}

std::string CRegStore::Serialize() const
{
    std::string text = m_bom;
    for (const Entry& entry : m_entries)
        text += entry.text;
    return text;
}

bool CRegStore::StartsWithSignature() const
{
    return !m_entries.empty() && m_entries.front().kind == Kind::Other &&
           TrimmedContent(m_entries.front().text) == kSignature;
}

void CRegStore::AddSignature()
{
    const bool separate = !m_entries.empty() && !TrimmedContent(m_entries.front().text).empty();
    if (separate)
        InsertEntry(0, Entry{Kind::Other, {}, {}, {}, {}});
    InsertEntry(0, Entry{Kind::Other, std::string(kSignature), {}, {}, {}});
}

size_t CRegStore::InsertionPoint(size_t key) const
{
    // After the key's last value or other content; blank lines and comments that close the
    // section stay after it, as they usually lead into the next key.
    size_t at = key + 1;
    for (size_t i = key + 1; i < m_entries.size() && m_entries[i].kind != Kind::Key; ++i) {
        const std::string_view body = TrimmedContent(m_entries[i].text);
        if (!body.empty() && !body.starts_with(';'))
            at = i + 1;
    }
    return at;
}

std::string_view CRegStore::AddedLineEnd(std::string_view before, std::string_view content,
                                         std::string_view after) const
{
    const bool lfAfterCr = m_eol == "\n" && content.empty() && LineEnd(before) == "\r";
    const bool crBeforeLf = m_eol == "\r" && after.starts_with('\n');
    return lfAfterCr || crBeforeLf ? std::string_view("\r\n") : std::string_view(m_eol);
}

void CRegStore::InsertEntry(size_t at, Entry entry)
{
    if (at > 0) {
        std::string& previous = m_entries[at - 1].text;
        // A value continued with "\" up to the end of the text would run on into the new
        // line; an empty line closes it as the end of the text did. Only a value: a line that
        // defines nothing stays so before the new line, but an empty line would close it into
        // a value.
        const bool continued = m_entries[at - 1].kind == Kind::Value &&
                               TrimEndIf(Content(previous), IsBlank).ends_with('\\');
        if (LineEnd(previous).empty())
            previous += m_eol;
        if (continued)
            previous += AddedLineEnd(previous, {}, entry.text);
    }
    const std::string_view before = at > 0 ? std::string_view(m_entries[at - 1].text) : "";
    const std::string_view after =
        at < m_entries.size() ? std::string_view(m_entries[at].text) : "";
    entry.text += AddedLineEnd(before, entry.text, after);
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

} // namespace saegimteul
