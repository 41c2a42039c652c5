// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a settings store, with a printer's calibration offsets read from it and written
// into it. A printer's key must be one its name can be read back from; whatever a store holds,
// the offsets read are within their range; what is written reads back exactly, for that printer
// and for no other, and writing it again changes nothing; every line outside the printer's key
// stays as it was, and so does every other value in that key. An offset is set exactly when it
// is a tenth of a millimetre within ±10.0. The printers are the ones whose keys the text holds,
// one from a table of awkward names and one made of the input's last bytes.

#include "FuzzCheck.h"
#include "settings/Names.h"
#include "settings/PrinterKey.h"
#include "settings/PrinterOffsets.h"
#include "settings/RegStore.h"
#include "toolkit/AsciiCase.h"
#include "toolkit/Trim.h"
#include "toolkit/Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

constexpr size_t kMaxPrinters = 6;
constexpr std::u16string_view kOurNames[] = {u"frontOffsetX", u"frontOffsetY", u"backOffsetX",
                                             u"backOffsetY"};
constexpr PrinterOffsets::Offset kOffsets[] = {PrinterOffsets::FrontX, PrinterOffsets::FrontY,
                                               PrinterOffsets::BackX, PrinterOffsets::BackY};

std::string_view TrimBlanks(std::string_view text)
{
    return TrimIf(text, [](char c) { return c == ' ' || c == '\t'; });
}

// The physical lines of a store's text, line ends included, after a UTF-8 mark.
std::vector<std::string_view> Lines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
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

std::string_view Content(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// The key path of a `[…]` line.
std::optional<std::string_view> KeyOf(std::string_view line)
{
    const std::string_view body = TrimBlanks(Content(line));
    if (body.size() < 2 || body.front() != '[' || body.back() != ']')
        return std::nullopt;
    return body.substr(1, body.size() - 2);
}

// Each line of the text with whether it lies in a section of `key`.
std::vector<std::pair<std::string_view, bool>> Sections(std::string_view text, std::string_view key)
{
    std::vector<std::pair<std::string_view, bool>> lines;
    bool inKey = false;
    for (const std::string_view line : Lines(text)) {
        if (const std::optional<std::string_view> path = KeyOf(line))
            inKey = EqualsIgnoringAsciiCase(*path, key);
        lines.emplace_back(line, inKey);
    }
    return lines;
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The printer name a key path stands for, undoing the escapes; none for a key that is not a
// subkey of the program's key or not UTF-8.
std::optional<std::u16string> NameOf(std::string_view keyPath)
{
    const std::string prefix = std::string(kProgramKey) + "\\";
    if (keyPath.size() < prefix.size() ||
        !EqualsIgnoringAsciiCase(keyPath.substr(0, prefix.size()), std::string_view(prefix)))
        return std::nullopt;
    const std::optional<std::u16string> escaped = DecodeUtf8Strict(keyPath.substr(prefix.size()));
    if (!escaped)
        return std::nullopt;
    std::u16string name;
    for (size_t i = 0; i < escaped->size(); ++i) {
        if ((*escaped)[i] == u'%' && i + 2 < escaped->size() && HexValue((*escaped)[i + 1]) >= 0 &&
            HexValue((*escaped)[i + 2]) >= 0) {
            name.push_back(
                char16_t(HexValue((*escaped)[i + 1]) * 16 + HexValue((*escaped)[i + 2])));
            i += 2;
        } else {
            name.push_back((*escaped)[i]);
        }
    }
    return name;
}

void AddUnique(std::vector<std::u16string>& names, std::u16string name)
{
    if (names.size() < kMaxPrinters && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

// The printers of the input: those whose keys the text holds, then a chosen awkward one, then
// one of the input's last bytes (as UTF-8 when they are, else as UTF-16LE units).
std::vector<std::u16string> PrintersOf(std::string_view text)
{
    const auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : uint8_t(0); };
    static const std::u16string kAwkward[] = {
        u"",    u"a\\b",          u"a%5C", u"100%", u"a]",    u"[a]",    u"a=b",        u"\"q\"",
        u" x ", u"레이저 프린터", u"x\ny", u"x\r",  u"a\0b"s, u"\xD800", u"\U0001F5A8", u"%%41"};
    std::vector<std::u16string> names;
    for (const std::string_view line : Lines(text)) {
        if (const std::optional<std::string_view> key = KeyOf(line)) {
            if (std::optional<std::u16string> name = NameOf(*key))
                AddUnique(names, std::move(*name));
        }
    }
    AddUnique(names, kAwkward[byte(0) % std::size(kAwkward)]);
    const std::string_view tail =
        text.substr(text.size() - std::min<size_t>(text.size(), byte(1) % 16));
    if (std::optional<std::u16string> utf8 = DecodeUtf8Strict(tail)) {
        AddUnique(names, std::move(*utf8));
    } else {
        std::u16string units;
        for (size_t i = 0; i + 1 < tail.size(); i += 2)
            units.push_back(char16_t(uint8_t(tail[i]) | uint8_t(tail[i + 1]) << 8));
        AddUnique(names, std::move(units));
    }
    return names;
}

bool Refused(std::u16string_view name)
{
    return name.empty() || !EncodeUtf8(name);
}

// A name's key: exactly for well-formed names that are not empty, below the program's key, on
// one line, without a further `\` or control character, and naming the printer back.
std::optional<std::string> CheckedKey(const std::u16string& name)
{
    const std::optional<std::string> key = PrinterKeyPath(name);
    FUZZ_CHECK(key.has_value() == !Refused(name));
    if (!key)
        return std::nullopt;
    const std::string_view escaped = std::string_view(*key).substr(kProgramKey.size() + 1);
    FUZZ_CHECK(key->starts_with(std::string(kProgramKey) + "\\"));
    FUZZ_CHECK(std::none_of(escaped.begin(), escaped.end(),
                            [](char c) { return c == '\\' || uint8_t(c) < 0x20 || c == 0x7F; }));
    FUZZ_CHECK(NameOf(*key) == name);
    return key;
}

PrinterOffsets Read(const CRegStore& store, const std::u16string& name)
{
    PrinterOffsets offsets;
    offsets.Set(PrinterOffsets::FrontX, 0.7);
    offsets.Read(store, name);
    for (const PrinterOffsets::Offset which : kOffsets)
        FUZZ_CHECK(offsets.Tenths(which) >= -PrinterOffsets::kMaxTenths &&
                   offsets.Tenths(which) <= PrinterOffsets::kMaxTenths);
    return offsets;
}

// The offsets the input writes, each set as the millimetres of a whole tenth.
PrinterOffsets ChosenOffsets(std::string_view text)
{
    PrinterOffsets offsets;
    for (size_t i = 0; i < std::size(kOffsets); ++i) {
        const int tenths = int(i + 2 < text.size() ? uint8_t(text[i + 2]) : 0) % 201 - 100;
        FUZZ_CHECK(offsets.Set(kOffsets[i], tenths / 10.0) == PrinterOffsets::SetResult::Accepted);
        FUZZ_CHECK(offsets.Tenths(kOffsets[i]) == tenths);
    }
    return offsets;
}

// Quarters of a millimetre are exact doubles: a whole tenth for an even count up to ±40.
void CheckSet(std::string_view text)
{
    const int quarters = int8_t(text.size() > 6 ? text[6] : 0);
    PrinterOffsets offsets;
    const PrinterOffsets::SetResult result = offsets.Set(PrinterOffsets::BackY, quarters / 4.0);
    if (quarters < -40 || quarters > 40) {
        FUZZ_CHECK(result == PrinterOffsets::SetResult::OutOfRange);
    } else if (quarters % 2 != 0) {
        FUZZ_CHECK(result == PrinterOffsets::SetResult::NotInTenths);
    } else {
        FUZZ_CHECK(result == PrinterOffsets::SetResult::Accepted);
        FUZZ_CHECK(offsets.Tenths(PrinterOffsets::BackY) == quarters * 5 / 2);
    }
    if (result != PrinterOffsets::SetResult::Accepted)
        FUZZ_CHECK(offsets == PrinterOffsets{});
}

// The ASCII value names that lines of `key`'s sections seem to define, other than ours.
std::vector<std::u16string> ForeignNames(std::string_view text, std::string_view key)
{
    std::vector<std::u16string> names = {u""};
    for (const auto& [line, inKey] : Sections(text, key)) {
        const std::string_view body = TrimBlanks(line);
        if (!inKey || !body.starts_with('"'))
            continue;
        std::u16string name;
        for (size_t i = 1; i < body.size() && body[i] != '"' && uint8_t(body[i]) < 0x80; ++i)
            name.push_back(char16_t(body[i]));
        if (std::none_of(std::begin(kOurNames), std::end(kOurNames), [&](std::u16string_view ours) {
                return EqualsIgnoringAsciiCase(ours, std::u16string_view(name));
            }))
            AddUnique(names, std::move(name));
    }
    return names;
}

// Every line of `before` outside `key`'s sections is in `after` outside them, in its order, with
// a line end added at most; the lines added there are blank or the signature.
void CheckOtherLines(std::string_view before, std::string_view after, std::string_view key)
{
    std::vector<std::string_view> kept;
    for (const auto& [line, inKey] : Sections(before, key)) {
        if (!inKey)
            kept.push_back(line);
    }
    size_t next = 0;
    for (const auto& [line, inKey] : Sections(after, key)) {
        if (inKey)
            continue;
        if (next < kept.size() && (line == kept[next] || (Content(kept[next]) == kept[next] &&
                                                          Content(line) == kept[next]))) {
            ++next;
            continue;
        }
        const std::string_view body = TrimBlanks(Content(line));
        FUZZ_CHECK(body.empty() || body == CRegStore::kSignature);
    }
    FUZZ_CHECK(next == kept.size());
    FUZZ_CHECK(std::string_view(after).starts_with("\xEF\xBB\xBF") ==
               std::string_view(before).starts_with("\xEF\xBB\xBF"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSet(text);
    const CRegStore store = CRegStore::Parse(text);
    const std::vector<std::u16string> printers = PrintersOf(text);
    std::vector<PrinterOffsets> read;
    for (const std::u16string& printer : printers) {
        CheckedKey(printer);
        read.push_back(Read(store, printer));
    }

    const PrinterOffsets written = ChosenOffsets(text);
    const size_t target = size_t(size > 7 ? uint8_t(text[7]) : 0) % printers.size();
    const std::u16string& printer = printers[target];
    CRegStore changed = CRegStore::Parse(text);
    const std::optional<std::string> key = PrinterKeyPath(printer);
    FUZZ_CHECK(written.Write(changed, printer) == key.has_value());
    const std::string after = changed.Serialize();
    if (!key) {
        FUZZ_CHECK(after == text);
        return 0;
    }

    const CRegStore reread = CRegStore::Parse(after);
    FUZZ_CHECK(Read(reread, printer) == written);
    std::u16string upper = printer;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; });
    FUZZ_CHECK(Read(reread, upper) == written);
    for (size_t i = 0; i < printers.size(); ++i) {
        const std::optional<std::string> other = PrinterKeyPath(printers[i]);
        if (!other || !EqualsIgnoringAsciiCase(std::string_view(*other), std::string_view(*key)))
            FUZZ_CHECK(Read(reread, printers[i]) == read[i]);
    }
    for (const std::u16string& name : ForeignNames(text, *key))
        FUZZ_CHECK(reread.Find(*key, name) == store.Find(*key, name));
    CheckOtherLines(text, after, *key);

    CRegStore again = CRegStore::Parse(after);
    FUZZ_CHECK(written.Write(again, printer) && again.Serialize() == after);
    return 0;
}
