// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/DataEntries.h"

#include "toolkit/AsciiCase.h"
#include "toolkit/CodePoints.h"
#include "toolkit/Trim.h"
#include "toolkit/Utf8.h"
#include "wordlist/IniTextDecoder.h"

#include <algorithm>
#include <optional>

namespace saegimteul {

namespace {

// Whether the reader makes a card of `line`, trimmed and no header: its key (before its first "=",
// else before its first ";") holds more than the one character of a line with a Hanja alone.
bool IsCardLine(std::string_view line)
{
    const size_t equals = line.find('=');
    const std::u16string key = DecodeUtf8Lenient(
        line.substr(0, equals != line.npos ? equals : std::min(line.find(';'), line.size())));
    const std::u16string_view trimmed = Trim(key);
    return !trimmed.empty() && trimmed.size() > CodePointUnits(trimmed, 0);
}

} // namespace

std::string ReplaceDataEntries(std::string_view list, std::string_view entries)
{
    std::string result;
    result.reserve(list.size() + entries.size() + kDataHeaderLine.size());
    bool inData = false;
    bool placed = false;
    while (!list.empty()) {
        const size_t end = list.find('\n');
        const size_t length = end == list.npos ? list.size() : end + 1;
        const std::string_view line = list.substr(0, length);
        list.remove_prefix(length);
        const std::string_view text = TrimIf(line, IsAsciiSpace);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            // The cards go in after the first header when no entry comes before the next one.
            if (inData && !placed) {
                result += entries;
                placed = true;
            }
            inData = EqualsIgnoringAsciiCase(TrimIf(text.substr(1, text.size() - 2), IsAsciiSpace),
                                             std::string_view("data"));
            result += line;
            if (inData && !line.ends_with('\n'))
                result += '\n';
            continue;
        }
        if (inData && !text.empty() && text.front() != ';' && IsCardLine(text)) {
            if (!placed)
                result += entries;
            placed = true;
            continue;
        }
        result += line;
    }
    if (!placed) {
        if (!inData) {
            if (!result.empty() && !result.ends_with('\n'))
                result += '\n';
            result += kDataHeaderLine;
        }
        result += entries;
    }
    return result;
}

std::string ListTextUtf8(std::string_view bytes)
{
    CIniTextDecoder decoder(bytes, EightBitOrder::Utf8ThenCp949);
    if (!decoder.Begin(bytes.size()))
        return {};
    // Another encoding tried starts again from the first byte.
    while (!decoder.Feed(bytes, true)) {
    }
    const size_t units = decoder.Units();
    const IniText text = decoder.TakeText();
    return EncodeUtf8({text.get(), units}).value_or(std::string());
}

} // namespace saegimteul
