// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a settings store. Parsing must give back exactly the bytes it was given; a Set
// must be read back by Find after a round trip through the text, must leave every other value
// the text defines as it was, and must change nothing when repeated. The values set are the
// three the program saves plus one chosen by the input.

#include "FuzzCheck.h"
#include "settings/RegStore.h"
#include "toolkit/Trim.h"

#include <algorithm>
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

constexpr std::string_view kSettingsKey = "HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul";
constexpr size_t kMaxProbes = 8;

std::string_view TrimBlanks(std::string_view text)
{
    return TrimIf(text, [](char c) { return c == ' ' || c == '\t'; });
}

void AddUnique(std::vector<std::string>& list, std::string item)
{
    if (list.size() < kMaxProbes && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

void AddUnique(std::vector<std::u16string>& list, std::u16string item)
{
    if (list.size() < kMaxProbes && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

// The key paths and the ASCII value names the text seems to define, besides the program's own:
// what Find is asked about before and after each Set.
struct Probes
{
    std::vector<std::string> keys;
    std::vector<std::u16string> names;
};

Probes ProbesOf(std::string_view text)
{
    Probes probes;
    probes.keys.emplace_back(kSettingsKey);
    probes.names = {u"toPrint", u"shuffle", u"fontName", u""};
    // LF, CR LF and a lone CR end lines; the empty line between CR and LF defines nothing.
    while (!text.empty()) {
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = TrimBlanks(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            AddUnique(probes.keys, std::string(line.substr(1, line.size() - 2)));
        } else if (line.starts_with('"')) {
            std::u16string name;
            for (size_t i = 1; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                if (static_cast<unsigned char>(line[i]) >= 0x80)
                    break;
                name.push_back(char16_t(line[i]));
            }
            AddUnique(probes.names, std::move(name));
        }
    }
    return probes;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) ==
               (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
    });
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return (x >= u'A' && x <= u'Z' ? x - u'A' + u'a' : x) ==
               (y >= u'A' && y <= u'Z' ? y - u'A' + u'a' : y);
    });
}

struct SetCall
{
    std::string key;
    std::u16string name;
    RegValue value;
};

RegValue Dword(uint32_t n)
{
    return {kRegDword, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}};
}

// The Set the input chooses: its first bytes pick the key, the name and the type, its last
// bytes are the data.
SetCall ChosenSet(std::string_view text, const Probes& probes)
{
    const auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : uint8_t(0); };
    static const std::string kKeys[] = {std::string(kSettingsKey),
                                        "hkey_current_user\\software\\saegimteul",
                                        "",
                                        " x ",
                                        "a]b",
                                        "[a]",
                                        "x\r"};
    static const std::u16string kNames[] = {u"toPrint", u"FONTNAME", u"",      u"a\"b\\c",
                                            u"이름",    u"\r",       u"a\0b"s, u"\U0001F600"};
    static const uint32_t kTypes[] = {kRegNone,  kRegSz,      kRegExpandSz, kRegBinary,
                                      kRegDword, kRegMultiSz, kRegQword,    0xFFFFFFFF};
    const size_t keyChoice = byte(0) % (std::size(kKeys) + probes.keys.size());
    const size_t nameChoice = byte(1) % (std::size(kNames) + probes.names.size());
    SetCall call;
    call.key =
        keyChoice < std::size(kKeys) ? kKeys[keyChoice] : probes.keys[keyChoice - std::size(kKeys)];
    call.name = nameChoice < std::size(kNames) ? kNames[nameChoice]
                                               : probes.names[nameChoice - std::size(kNames)];
    call.value.type = kTypes[byte(2) % std::size(kTypes)];
    const size_t length = std::min<size_t>(text.size(), byte(3) % 40);
    const std::string_view tail = text.substr(text.size() - length);
    call.value.data.assign(tail.begin(), tail.end());
    return call;
}

// A key path or name that the text cannot hold, which Set refuses: a line end in it, or a lone
// surrogate.
bool Unwritable(const SetCall& call)
{
    if (call.key.find_first_of("\r\n") != std::string::npos)
        return true;
    for (size_t i = 0; i < call.name.size(); ++i) {
        const char16_t c = call.name[i];
        if (c == u'\n' || c == u'\r')
            return true;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < call.name.size() && call.name[i + 1] >= 0xDC00 &&
            call.name[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return true;
    }
    return false;
}

using Snapshot = std::vector<std::optional<RegValue>>;

Snapshot Take(const CRegStore& store, const Probes& probes)
{
    Snapshot snapshot;
    for (const std::string& key : probes.keys) {
        for (const std::u16string& name : probes.names)
            snapshot.push_back(store.Find(key, name));
    }
    return snapshot;
}

// Applies `call` to `store` and checks it through a round trip of the text.
void CheckSet(CRegStore& store, const SetCall& call, const Probes& probes)
{
    const std::string before = store.Serialize();
    const Snapshot values = Take(store, probes);
    if (!store.Set(call.key, call.name, call.value)) {
        FUZZ_CHECK(Unwritable(call));
        FUZZ_CHECK(store.Serialize() == before);
        return;
    }
    FUZZ_CHECK(!Unwritable(call));
    const std::string after = store.Serialize();
    const CRegStore reread = CRegStore::Parse(after);
    FUZZ_CHECK(reread.Find(call.key, call.name) == call.value);
    FUZZ_CHECK(store.Find(call.key, call.name) == call.value);

    const Snapshot now = Take(reread, probes);
    size_t i = 0;
    for (const std::string& key : probes.keys) {
        for (const std::u16string& name : probes.names) {
            if (!(EqualNoCase(key, call.key) && EqualNoCase(name, call.name)))
                FUZZ_CHECK(now[i] == values[i]);
            ++i;
        }
    }

    // Setting what is already there changes nothing, in the store and in one read back.
    CRegStore again = CRegStore::Parse(after);
    FUZZ_CHECK(again.Set(call.key, call.name, call.value) && again.Serialize() == after);
    FUZZ_CHECK(store.Set(call.key, call.name, call.value) && store.Serialize() == after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CRegStore store = CRegStore::Parse(text);
    FUZZ_CHECK(store.Serialize() == text);

    const Probes probes = ProbesOf(text);
    // As AppSettings::Save writes them, then what the input chooses.
    CheckSet(store, {std::string(kSettingsKey), u"toPrint", Dword(2)}, probes);
    CheckSet(store, {std::string(kSettingsKey), u"shuffle", Dword(uint32_t(size))}, probes);
    CheckSet(store, {std::string(kSettingsKey), u"fontName", {kRegSz, {0x81, 0xAD, 0x1C, 0xC1}}},
             probes);
    CheckSet(store, ChosenSet(text, probes), probes);
    return 0;
}
