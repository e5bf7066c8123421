// The control channel serves its clients at once: a silent or slow client holds up nobody, a
// client that goes quiet in the middle of a line is dropped after two seconds on the platform
// clock, and a line holds at most 256 bytes.
#include <gtest/gtest.h>

#include "control_socket_client.h"
#include "driver/control_channel.h"
#include "platform/clock.h"
#include "support/fresh_root.h"

namespace glimmercam::testing {
namespace {

class Channel : public testsupport::PlatformTest {
  protected:
    platform::ScopedVirtualClock clock;
    ControlChannel channel{root() / "control",
                           [](const std::string& line) { return "ok " + line; }};
};

TEST_F(Channel, ASilentClientAndOneMidLineHoldUpNobody) {
    ASSERT_TRUE(channel.listening());
    ControlClient silent(channel.path());
    ControlClient midLine(channel.path());
    ControlClient prompt(channel.path());
    ASSERT_TRUE(silent.connected() && midLine.connected() && prompt.connected());
    ASSERT_TRUE(midLine.send("tur"));
    ASSERT_TRUE(prompt.send("status\n"));
    EXPECT_EQ(prompt.line(), "ok status");
    // No time has passed on the platform clock: the other two are still served.
    ASSERT_TRUE(silent.send("ping\n"));
    EXPECT_EQ(silent.line(), "ok ping");
    ASSERT_TRUE(midLine.send("n 1\n"));
    EXPECT_EQ(midLine.line(), "ok turn 1");
}

TEST_F(Channel, APartLineIsDroppedAfterTwoSecondsWithoutAByte) {
    ControlClient client(channel.path());
    ASSERT_TRUE(client.connected());
    // The reply shows the channel has read the start of the next line too.
    ASSERT_TRUE(client.send("ping\nsta"));
    ASSERT_EQ(client.line(), "ok ping");
    clock->advance(ControlChannel::kIdleMs - 1);
    ASSERT_TRUE(client.send("tus\nping\nsta"));
    EXPECT_EQ(client.line(), "ok status");
    EXPECT_EQ(client.line(), "ok ping");
    clock->advance(ControlChannel::kIdleMs);
    EXPECT_TRUE(client.closedByChannel());
}

TEST_F(Channel, ALineOf256BytesIsTakenAndOneOf257Refused) {
    ControlClient client(channel.path());
    ASSERT_TRUE(client.connected());
    const std::string longest(LineReader::kMaxLine, 'a');
    ASSERT_TRUE(client.send(longest + "\n"));
    EXPECT_EQ(client.line(), "ok " + longest);
    ASSERT_TRUE(client.send(longest + "a\nstatus\n"));
    EXPECT_EQ(client.line(), "error: line too long");
    EXPECT_TRUE(client.closedByChannel());
}

} // namespace
} // namespace glimmercam::testing
