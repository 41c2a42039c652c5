// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PrinterOffsets.h"

#include "settings/AppSettings.h"
#include "settings/PrinterKey.h"
#include "settings/RegStore.h"
#include "settings/StoreFile.h"
#include "settings/StoreValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace saegimteul {

namespace {

// In the order of PrinterOffsets::Offset, since Read and Write use one index for both the name and
// m_tenths.
constexpr std::u16string_view kValueNames[] = {u"frontOffsetX", u"frontOffsetY", u"backOffsetX",
                                               u"backOffsetY"};
// How far from a whole tenth a double may be and still count as one: far above the rounding
// error of any millimetres with one decimal, far below a hundredth.
constexpr double kTenthTolerance = 1e-6;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// "-1.5" for -15: the millimetres with one decimal, a sign only when negative.
std::u16string MillimetreText(int tenths)
{
    // The sign is written apart because -5 / 10 is 0 and would lose it: -5 gives "-0.5".
    const std::string text = (tenths < 0 ? "-" : "") + std::to_string(std::abs(tenths) / 10) + "." +
                             std::to_string(std::abs(tenths) % 10);
    return std::u16string(text.begin(), text.end());
}

// The tenths of millimetres written as an optional sign, digits and optionally a point and digits
// of which only the first may be other than 0; none for any other text or one out of range.
std::optional<int> TenthsFromText(std::u16string_view text)
{
    const bool negative = text.starts_with(u'-');
    if (negative || text.starts_with(u'+'))
        text.remove_prefix(1);
    // Without a point this is the text's length, which leaves `decimals` empty; "5." leaves it
    // empty too, but is refused below.
    const size_t point = std::min(text.find(u'.'), text.size());
    const std::u16string_view whole = text.substr(0, point);
    const std::u16string_view decimals = text.substr(std::min(point + 1, text.size()));
    if (whole.empty() || (point < text.size() && decimals.empty()) ||
        !std::all_of(whole.begin(), whole.end(), IsDigit) ||
        !std::all_of(decimals.begin(), decimals.end(), IsDigit) ||
        !std::all_of(decimals.begin() + std::min<size_t>(decimals.size(), 1), decimals.end(),
                     [](char16_t c) { return c == u'0'; }))
        return std::nullopt;
    int tenths = 0;
    for (const char16_t c : whole) {
        tenths = tenths * 10 + 10 * (c - u'0');
        // Checked at each digit, so `tenths` is at most 100 before the next one and a long run of
        // digits cannot overflow it.
        if (tenths > PrinterOffsets::kMaxTenths)
            return std::nullopt;
    }
    if (!decimals.empty())
        tenths += decimals.front() - u'0';
    // The decimal can still pass the limit: "10.5" leaves the loop at 100 and ends at 105.
    if (tenths > PrinterOffsets::kMaxTenths)
        return std::nullopt;
    return negative ? -tenths : tenths;
}

} // namespace

PrinterOffsets::SetResult PrinterOffsets::Set(Offset which, double millimetres)
{
    const double tenths = millimetres * 10;
    // Negated so that a NaN, for which `<=` is false, is refused here and never reaches the cast
    // to int.
    if (!(std::abs(tenths) <= kMaxTenths + kTenthTolerance))
        return SetResult::OutOfRange;
    const double whole = std::round(tenths);
    // 0.25 mm gives 2.5, which rounds to 3 and lies 0.5 away, so it is refused.
    if (std::abs(tenths - whole) > kTenthTolerance)
        return SetResult::NotInTenths;
    m_tenths[which] = static_cast<int>(whole);
    return SetResult::Accepted;
}

void PrinterOffsets::Load(std::u16string_view printerName)
{
    const std::filesystem::path path = AppSettings::StorePath();
    if (path.empty())
        return;
    CRegStore store;
    std::error_code cause; // an unreadable store leaves the offsets as they were, untold
    if (ReadStoreFile(path, store, cause) == StoreFileResult::Ok)
        Read(store, printerName);
}

PrinterOffsets::SaveResult PrinterOffsets::Save(std::u16string_view printerName) const
{
    if (!PrinterKeyPath(printerName))
        return SaveResult::NameRefused;
    const std::filesystem::path path = AppSettings::StorePath();
    if (path.empty())
        return SaveResult::NotWritten;
    std::error_code cause;
    const StoreFileResult saved = UpdateStoreFile(
        path, [&](CRegStore& store) { Write(store, printerName); }, cause);
    return saved == StoreFileResult::Ok ? SaveResult::Saved : SaveResult::NotWritten;
}

void PrinterOffsets::Read(const CRegStore& store, std::u16string_view printerName)
{
    const std::optional<std::string> key = PrinterKeyPath(printerName);
    if (!key)
        return;
    for (size_t i = 0; i < m_tenths.size(); ++i) {
        if (const std::optional<std::u16string> text = TextFrom(store.Find(*key, kValueNames[i]))) {
            if (const std::optional<int> tenths = TenthsFromText(*text))
                m_tenths[i] = *tenths;
        }
    }
}

bool PrinterOffsets::Write(CRegStore& store, std::u16string_view printerName) const
{
    const std::optional<std::string> key = PrinterKeyPath(printerName);
    if (!key)
        return false;
    for (size_t i = 0; i < m_tenths.size(); ++i)
        store.Set(*key, kValueNames[i], SzValue(MillimetreText(m_tenths[i])));
    return true;
}

} // namespace saegimteul
