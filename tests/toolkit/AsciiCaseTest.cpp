// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AsciiCase.h"

#include <gtest/gtest.h>

using namespace saegimteul;

namespace {

// Checks that folding changes ASCII letters only: the bracket right after Z stays, Ä and ä remain
// different, and a mere prefix is not equal.
TEST(AsciiCase, FoldsAToZOnly)
{
    EXPECT_EQ(LowerAsciiLetters(u"AZaz[Ä]"), u"azaz[Ä]");
    EXPECT_TRUE(EqualsIgnoringAsciiCase<char16_t>(u"DATA", u"data"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase<char16_t>(u"Ä", u"ä"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase<char16_t>(u"data", u"dat"));
}

} // namespace
