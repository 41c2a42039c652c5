// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says for each outcome of a load and of a print job, and how it names a
// printer's IPP settings.

#include "messages/Messages.h"

#include "support/TestOutput.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace saegimteul;

namespace {

TEST(Messages, EachLoadResultHasItsText)
{
    const struct
    {
        const char* name;
        LoadResult result;
        std::u16string_view message;
    } rows[] = {
        {"a list that loaded says nothing", LoadResult::Ok, u""},
        {"cannot open", LoadResult::OpenFailed, u"파일 열기 실패"},
        {"no data section", LoadResult::NoData, u"데이타 읽기 실패(1)"},
        {"no card", LoadResult::NoCards, u"데이타 읽기 실패(2)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8(LoadResultMessage(row.result)), Utf8(row.message)) << row.name;
}

TEST(Messages, PrintResultsThatNeedWordsHaveThem)
{
    const struct
    {
        const char* name;
        PrintResult result;
        std::u16string_view message;
    } rows[] = {
        {"a page not prepared", PrintResult::PageNotPrepared, u"인쇄할 페이지를 준비하지 못했습니다"},
        {"a stopped queue", PrintResult::Stopped, u"프린터가 멈춰 있어 인쇄를 기다리고 있습니다"},
        {"out of memory", PrintResult::OutOfMemory, u"메모리가 부족하여 인쇄를 끝내지 못했습니다"},
        {"passed over in silence: sent", PrintResult::Sent, u""},
        {"passed over in silence: nothing to print", PrintResult::NothingToPrint, u""},
        {"passed over in silence: no printer", PrintResult::NoPrinter, u""},
        {"passed over in silence: refused", PrintResult::Refused, u""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8(PrintResultMessage(row.result)), Utf8(row.message)) << row.name;
}

// A setting and each of its values have a text of their own; what the table does not know has
// none, and the keyword itself is shown.
TEST(Messages, IppSettingsAndTheirValuesHaveTexts)
{
    const struct
    {
        const char* name;
        std::string_view setting;
        std::string_view value;
        std::u16string_view text;
    } rows[] = {
        {"a setting", "sides", "", u"양면 인쇄"},
        {"its value", "sides", "one-sided", u"단면"},
        {"an enum's value", "print-quality", "5", u"고품질"},
        {"a value of another setting", "sides", "auto", u""},
        {"an unknown value", "media-source", "tray-9", u""},
        {"an unknown setting", "finishings", "", u""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8(IppOptionText(row.setting, row.value)), Utf8(row.text)) << row.name;
}

} // namespace
