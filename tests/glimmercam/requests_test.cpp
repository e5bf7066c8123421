// The request layouts of the camera driver, byte by byte, and the refusal of every malformed
// request with nothing changed.
#include <gtest/gtest.h>

#include "support/fresh_root.h"

#include "model_harness.h"

namespace glimmercam {
namespace {

using testing::ModelHarness;
using CameraRequests = testsupport::PlatformTest;
using Bytes = std::vector<std::uint8_t>;

struct LayoutCase {
    const char* name;
    std::uint32_t code;
    Bytes input;
    std::size_t outputSize;
    Bytes expectedOutput; // the reply bytes
};

// The rows run in order against one harness, so some depend on earlier rows: "control as written"
// reads 0x65 only because "write control" ran first, and "hue as written" needs "write hue".
// Moving a row can break its neighbours. Every request gets a 4-byte reply buffer, and only the
// first byte carries the answer.
TEST_F(CameraRequests, EachCommandAnswersItsReplyWordInFourBytes) {
    auto h = ModelHarness::settled();
    // Mode and AGC/shutter are set straight on the model, so reading registers 5 and 6 returns
    // known non-default values that the table can check.
    h->model.setRegister(kRegMode, 0x5A);
    h->model.setRegister(kRegAgcShutter, 0x35);
    // Input lengths follow the code: kIoctlCommand1 takes the command byte alone, kIoctlCommand2
    // adds a register or value byte, and kIoctlCommand3 takes command, register and value. A
    // refused write such as "write revision" or "power value 7" still has request error 0. The
    // refusal is carried in the reply word as kReplyRefused.
    const LayoutCase cases[] = {
        {"read control", kIoctlCommand1, {kCmdReadControl}, 4, {0, 0, 0, 0}},
        {"write control", kIoctlCommand2, {kCmdWriteControl, 0x65}, 4, {0, 0, 0, 0}},
        {"control as written", kIoctlCommand1, {kCmdReadControl}, 4, {0x65, 0, 0, 0}},
        {"read brightness", kIoctlCommand2, {kCmdReadRegister, 0}, 4, {32, 0, 0, 0}},
        {"read mode", kIoctlCommand2, {kCmdReadRegister, 5}, 4, {0x5A, 0, 0, 0}},
        {"read agc/shutter", kIoctlCommand2, {kCmdReadRegister, 6}, 4, {0x35, 0, 0, 0}},
        {"read status", kIoctlCommand2, {kCmdReadRegister, 7}, 4, {kStatusReady, 0, 0, 0}},
        {"read revision", kIoctlCommand2, {kCmdReadRegister, 8}, 4, {Camera::kRevision, 0, 0, 0}},
        {"read rom", kIoctlCommand2, {kCmdReadRegister, 9}, 4, {Camera::kRomVersion, 0, 0, 0}},
        {"read camera control", kIoctlCommand2, {kCmdReadRegister, 16}, 4, {0, 0, 0, 0}},
        {"write hue", kIoctlCommand3, {kCmdWriteRegister, 2, 40}, 4, {0, 0, 0, 0}},
        {"hue as written", kIoctlCommand2, {kCmdReadRegister, 2}, 4, {40, 0, 0, 0}},
        {"write revision", kIoctlCommand3, {kCmdWriteRegister, 8, 1}, 4, {kReplyRefused, 0, 0, 0}},
        {"power on", kIoctlCommand2, {kCmdSetPower, 0}, 4, {0, 0, 0, 0}},
        {"power value 7", kIoctlCommand2, {kCmdSetPower, 7}, 4, {kReplyRefused, 0, 0, 0}},
        {"get power", kIoctlCommand1, {kCmdGetPower}, 4, {0, 0, 0, 0}},
        {"get direction", kIoctlCommand1, {kCmdGetDirection}, 4, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // send hands back the request outcome (error and bytes returned) together with the reply
        // buffer as the model left it.
        auto r = h->send(c.code, c.input, c.outputSize);
        EXPECT_EQ(r.reply.error, 0u);
        EXPECT_EQ(r.reply.returned, 4u);
        EXPECT_EQ(r.output, c.expectedOutput);
    }
}

// Event requests carry 32-bit little-endian words, so window 0xA30 is sent as bytes 30 0A 00 00
// and handle 0x1234 as 34 12 00 00.
TEST_F(CameraRequests, EventRequestsTakeWindowAndHandleWordsLittleEndian) {
    auto h = ModelHarness::settled();
    // The handle value must be one the harness made an event for. The refusal test shows that
    // value 12, never made an event, is refused with ERROR_INVALID_HANDLE.
    auto event = h->event(0x1234);
    // {window 0xA30, event 0x1234}
    auto r = h->send(kIoctlRegisterEvent, {0x30, 0x0A, 0, 0, 0x34, 0x12, 0, 0}, 0);
    EXPECT_EQ(r.reply.error, 0u);
    EXPECT_EQ(r.reply.returned, 0u);
    // The second word, 0x02000070, selects the notice kinds for the window. The notice read below
    // echoes it back as its first word.
    r = h->send(kIoctlEnableNotify, {0x30, 0x0A, 0, 0, 0x70, 0x00, 0x00, 0x02}, 0);
    EXPECT_EQ(r.reply.error, 0u);
    // turn(1) makes the model raise one notice. The 8-byte read returns the kind word and then the
    // value word 1.
    h->model.turn(1);
    r = h->send(kIoctlReadNotify, {0x30, 0x0A, 0, 0}, 8);
    EXPECT_EQ(r.reply.error, 0u);
    EXPECT_EQ(r.reply.returned, 8u);
    EXPECT_EQ(r.output, (Bytes{0x70, 0x00, 0x00, 0x02, 1, 0, 0, 0}));
    // Unregistering takes only the window word, and a second word is refused ("unregister long"
    // below).
    r = h->send(kIoctlUnregisterEvent, {0x30, 0x0A, 0, 0}, 0);
    EXPECT_EQ(r.reply.error, 0u);
}

// outputSize sets the size of the reply buffer. A refused request must leave that whole buffer at
// its 0xEE fill.
struct RefusalCase {
    const char* name;
    std::uint32_t code;
    Bytes input;
    std::size_t outputSize;
    std::uint32_t error;
};

// Before the cases run, window 0x50 is registered with event 8 and shutter notices, and holds one
// pending shutter notice of value 5. The end of the test can then prove that no refusal consumed
// or disturbed them.
TEST_F(CameraRequests, MalformedRequestsAreRefusedAndChangeNothing) {
    auto h = ModelHarness::settled();
    h->event(8);
    ASSERT_EQ(h->send(kIoctlRegisterEvent, ModelHarness::words(0x50, 8), 0).reply.error, 0u);
    ASSERT_EQ(h->send(kIoctlEnableNotify, ModelHarness::words(0x50, kNotifyShutter), 0).reply.error,
              0u);
    h->model.pressShutter(5);

    // Unknown control codes and command bytes give ERROR_INVALID_FUNCTION. Wrong input lengths, a
    // command sent through the wrong code, a reply size other than 4, register numbers 10, 17 and
    // 255, and unknown windows give ERROR_INVALID_PARAMETER. Window 0x60 is never registered, so
    // every row that uses it must fail.
    const RefusalCase cases[] = {
        {"unknown control code", 0x22200C, {kCmdGetPower}, 4, ERROR_INVALID_FUNCTION},
        {"other device type", 0x2A2020, {kCmdGetPower}, 4, ERROR_INVALID_FUNCTION},
        {"unknown command byte", kIoctlCommand1, {0x80}, 4, ERROR_INVALID_FUNCTION},
        {"unknown command 0x94", kIoctlCommand2, {0x94, 1}, 4, ERROR_INVALID_FUNCTION},
        {"command1 input too long", kIoctlCommand1, {kCmdGetPower, 0}, 4, ERROR_INVALID_PARAMETER},
        {"command2 input too short",
         kIoctlCommand2,
         {kCmdReadRegister},
         4,
         ERROR_INVALID_PARAMETER},
        {"command3 input too long",
         kIoctlCommand3,
         {kCmdWriteRegister, 0, 1, 2},
         4,
         ERROR_INVALID_PARAMETER},
        {"write through command2",
         kIoctlCommand2,
         {kCmdWriteRegister, 0},
         4,
         ERROR_INVALID_PARAMETER},
        {"read through command3",
         kIoctlCommand3,
         {kCmdReadRegister, 0, 9},
         4,
         ERROR_INVALID_PARAMETER},
        {"power set through command1", kIoctlCommand1, {kCmdSetPower}, 4, ERROR_INVALID_PARAMETER},
        {"empty command", kIoctlCommand1, {}, 4, ERROR_INVALID_PARAMETER},
        {"reply too small", kIoctlCommand2, {kCmdReadRegister, 0}, 3, ERROR_INVALID_PARAMETER},
        {"reply too large", kIoctlCommand3, {kCmdWriteRegister, 0, 1}, 8, ERROR_INVALID_PARAMETER},
        {"no reply buffer", kIoctlCommand3, {kCmdWriteRegister, 0, 1}, 0, ERROR_INVALID_PARAMETER},
        {"register 10", kIoctlCommand2, {kCmdReadRegister, 10}, 4, ERROR_INVALID_PARAMETER},
        {"register 17 write",
         kIoctlCommand3,
         {kCmdWriteRegister, 17, 1},
         4,
         ERROR_INVALID_PARAMETER},
        {"register 255", kIoctlCommand3, {kCmdWriteRegister, 255, 1}, 4, ERROR_INVALID_PARAMETER},
        {"register event short",
         kIoctlRegisterEvent,
         {0x50, 0, 0, 0, 8, 0, 0},
         0,
         ERROR_INVALID_PARAMETER},
        {"register event with output", kIoctlRegisterEvent, ModelHarness::words(0x60, 8), 4,
         ERROR_INVALID_PARAMETER},
        {"register a non-event", kIoctlRegisterEvent, ModelHarness::words(0x60, 12), 0,
         ERROR_INVALID_HANDLE},
        {"enable unknown kind", kIoctlEnableNotify, ModelHarness::words(0x50, 0x2000080), 0,
         ERROR_INVALID_PARAMETER},
        {"enable unknown window", kIoctlEnableNotify, ModelHarness::words(0x51, kNotifyShutter), 0,
         ERROR_INVALID_PARAMETER},
        {"enable short", kIoctlEnableNotify, {0x50, 0, 0, 0}, 0, ERROR_INVALID_PARAMETER},
        {"read notify short reply", kIoctlReadNotify, ModelHarness::word(0x50), 4,
         ERROR_INVALID_PARAMETER},
        {"read notify long input", kIoctlReadNotify, ModelHarness::words(0x50, 0), 8,
         ERROR_INVALID_PARAMETER},
        {"read notify unknown window", kIoctlReadNotify, ModelHarness::word(0x51), 8,
         ERROR_INVALID_PARAMETER},
        {"unregister long", kIoctlUnregisterEvent, ModelHarness::words(0x50, 0), 0,
         ERROR_INVALID_PARAMETER},
    };
    // This snapshot is taken after the setup, so any change seen afterwards can only come from a
    // refused request.
    const DeviceStatus before = h->model.status();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = h->send(c.code, c.input, c.outputSize);
        EXPECT_EQ(r.reply.error, c.error);
        // A refusal reports zero bytes returned and must not touch the caller's buffer.
        EXPECT_EQ(r.reply.returned, 0u);
        EXPECT_EQ(r.output, Bytes(c.outputSize, 0xEE)) << "the reply buffer was written";
    }
    const DeviceStatus after = h->model.status();
    EXPECT_EQ(after.registers, before.registers);
    EXPECT_EQ(after.control, before.control);
    EXPECT_EQ(after.power, before.power);
    // No refused request got far enough to add anything to the harness's stored values.
    EXPECT_TRUE(h->stored.empty());
    // Refused registrations left no window behind.
    EXPECT_EQ(h->send(kIoctlEnableNotify, ModelHarness::words(0x60, kNotifyShutter), 0).reply.error,
              ERROR_INVALID_PARAMETER);
    // The window's registration, its kinds and its pending notice are all still there.
    EXPECT_EQ(h->model.pendingNotifications(0x50), 1u);
    auto r = h->send(kIoctlReadNotify, ModelHarness::word(0x50), 8);
    // The notice is the shutter kind word followed by the value 5 given to pressShutter, unchanged
    // by every refusal above.
    EXPECT_EQ(r.output, (Bytes{0x60, 0, 0, 2, 5, 0, 0, 0}));
}

// h->write travels as a kIoctlCommand3 write-register request with a 4-byte reply, so it becomes
// log entry 0. The unknown command 0x77 is still logged, with its error and no output bytes.
TEST_F(CameraRequests, EveryRequestIsLoggedWithItsCodeInputAndOutcome) {
    auto h = ModelHarness::settled();
    h->write(0, 40);
    h->send(kIoctlCommand1, {0x77}, 4);
    const auto log = h->model.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, kIoctlCommand3);
    EXPECT_EQ(log[0].input, (Bytes{kCmdWriteRegister, 0, 40}));
    EXPECT_EQ(log[0].error, 0u);
    EXPECT_EQ(log[0].output, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(log[1].input, Bytes{0x77});
    EXPECT_EQ(log[1].error, ERROR_INVALID_FUNCTION);
    EXPECT_TRUE(log[1].output.empty());
    h->model.clearLog();
    EXPECT_TRUE(h->model.log().empty());
}

// refuseCode fails only the next two kIoctlCommand3 requests, with ERROR_GEN_FAILURE. Register 0
// still reads its factory 32 afterwards, which shows the failed writes took no effect before the
// third write is taken.
TEST_F(CameraRequests, InjectedRefusalsCountDownAndTakeNoEffect) {
    auto h = ModelHarness::settled();
    h->model.refuseCode(kIoctlCommand3, 2);
    EXPECT_EQ(h->send(kIoctlCommand3, {kCmdWriteRegister, 0, 7}, 4).reply.error, ERROR_GEN_FAILURE);
    EXPECT_EQ(h->send(kIoctlCommand3, {kCmdWriteRegister, 0, 7}, 4).reply.error, ERROR_GEN_FAILURE);
    EXPECT_EQ(h->read(0), 32u);
    EXPECT_EQ(h->write(0, 7), 0u);
    EXPECT_EQ(h->read(0), 7u);

    // With kAlways the refusal does not count down: each kCmdGetPower fails with error 21 until
    // clearFaults. Other command bytes such as kCmdGetDirection still pass.
    h->model.refuseCommand(kCmdGetPower, DeviceModel::kAlways, 21);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h->send(kIoctlCommand1, {kCmdGetPower}, 4).reply.error, 21u);
    }
    EXPECT_EQ(h->send(kIoctlCommand1, {kCmdGetDirection}, 4).reply.error, 0u);
    h->model.clearFaults();
    EXPECT_EQ(h->send(kIoctlCommand1, {kCmdGetPower}, 4).reply.error, 0u);
}

TEST_F(CameraRequests, InjectedBusyReadsAndWriteRepliesCountDown) {
    auto h = ModelHarness::settled();
    // The busy count covers reads of both kinds: one register read and one command each answer
    // 255, and the third read gets the real 32.
    h->model.busyForReads(2);
    EXPECT_EQ(h->read(0), 255u);
    EXPECT_EQ(h->command({kCmdGetDirection}), 255u);
    EXPECT_EQ(h->read(0), 32u);

    // Each of the four writes is answered 3, and the register stays 32, so a non-zero answer means
    // the write was not taken. The fifth write is taken normally.
    h->model.answerWrites(3, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h->write(1, 50), 3u);
    }
    EXPECT_EQ(h->read(1), 32u) << "a write answered non-zero is not taken";
    EXPECT_EQ(h->write(1, 50), 0u);
    EXPECT_EQ(h->read(1), 50u);
}

} // namespace
} // namespace glimmercam
