// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Trace.h"

#include "support/TraceReceiver.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace saegimteul;

namespace {

// The calls to SendTrace carry no expectation of their own: the test passes by getting through
// both without a crash.
TEST(SendTrace, WithoutReceiverFormatsAndSendsNothing)
{
    // A string argument that may not be read: formatting it would crash.
    const char* const unreadable = reinterpret_cast<const char*>(8);
    SendTrace("%s", unreadable);

    // A socket file left behind with nobody bound to it is no receiver either.
    const QByteArray path = qgetenv("XDG_RUNTIME_DIR") + "/LogTap";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte takes the terminating null that QByteArray keeps after its data.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    const int stale = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing the socket leaves its file in place, so the path still exists with nobody behind it.
    close(stale);
    SendTrace("%s", unreadable);
    // A file left here would make a later bind to the same path fail with EADDRINUSE.
    unlink(path.constData());
}

TEST(SendTrace, ReceiverGetsTheLineAsUtf16WithItsNull)
{
    CTraceReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    SendTrace("@@rMemoy 부족??? - err:%u", 12u);
    EXPECT_EQ(receiver.Next(), CTraceReceiver::Utf16Line(u"@@rMemoy 부족??? - err:12"));
    EXPECT_EQ(receiver.Next(), std::nullopt);
}

TEST(SendTrace, LongLineIsCutAt4096Units)
{
    CTraceReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    std::string hangul;
    for (int i = 0; i < 5000; ++i)
        hangul += "한";
    // The limit counts UTF-16 units, not bytes: 5000 syllables are 15,000 bytes of UTF-8 but 5000
    // units, of which 4096 arrive.
    SendTrace("%s", hangul.c_str());
    EXPECT_EQ(receiver.Next(), CTraceReceiver::Utf16Line(std::u16string(4096, u'한')));

    // A line of exactly 4096 units arrives whole.
    const std::string ascii(4096, 'a');
    SendTrace("%s", ascii.c_str());
    EXPECT_EQ(receiver.Next(), CTraceReceiver::Utf16Line(std::u16string(4096, u'a')));
}

TEST(SendTrace, ReceiverThatDoesNotReadNeverBlocksTheSender)
{
    CTraceReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    const std::string line(4096, 'x');
    for (int i = 0; i < 2000; ++i) // far more than a socket queue holds
        SendTrace("%d %s", i, line.c_str());
    const std::optional<std::string> first = receiver.Next();
    ASSERT_TRUE(first);
    // "0 " and 4096 letters make 4098 units, cut to 4096; with the null that is 4097 units of two
    // bytes, 8194 in all.
    EXPECT_EQ(first->size(), 2u * 4097);
    // Four bytes are the units of "0 ", so the oldest line is still first in the queue.
    EXPECT_EQ(first->substr(0, 4), CTraceReceiver::Utf16Line(u"0 ").substr(0, 4));
}

} // namespace
