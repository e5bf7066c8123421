/*
 * Checks the register getters and setters of the camera library against the test driver, looking
 * at return values, the exact request bytes and the number of pauses. The fixture opens one handle
 * per test and clears both the request log and the pause count, so each expectation sees only the
 * call under test. `commands()` keeps only the three command control codes, which leaves out the
 * event registration traffic. Table-driven cases reset the register, log and pauses before every
 * call. Timing-sensitive tests force busy or refused reads and count how many reads and pauses the
 * retry loops make.
 */
#include <functional>

#include "camera_fixture.h"
#include "tessvid.h"

namespace tessvidtest {
namespace {

using namespace glimmercam;

class AccessorTest : public CameraTest {
  protected:
    // The base class installs the driver first; opening sends registration and control-byte
    // requests, which are cleared here so that the tests do not count them.
    void SetUp() override {
        CameraTest::SetUp();
        handle_ = TS_Open(window_.get(), 0);
        ASSERT_NE(handle_, nullptr);
        test::clearRequests();
        clock_->clearPauses();
    }
    // The handle is closed before the base class unloads the driver.
    void TearDown() override {
        TS_Close(handle_);
        CameraTest::TearDown();
    }
    // Counts the pauses the virtual clock recorded for the argument 25.
    std::size_t pauses() { return clock_->pauseCount(25); }
    static std::vector<Bytes> commands() {
        std::vector<Bytes> out;
        for (const auto& r : test::requests()) {
            if (r.code == kIoctlCommand1 || r.code == kIoctlCommand2 || r.code == kIoctlCommand3) {
                out.push_back(r.input);
            }
        }
        return out;
    }

    // Pauses are recorded on this clock, so the tests can count them.
    platform::ScopedVirtualClock clock_;
    MessageWindow window_;
    TsCamera* handle_ = nullptr;
};

// A setter, the register it finds, and the requests it must send.
struct WriteCase {
    const char* name;
    std::function<DWORD(TsCamera*)> call;
    std::uint8_t reg;
    std::uint8_t before;
    std::vector<Bytes> requests;
    std::size_t pauses;
};

// Setters that replace only some bits first send the two-byte read every getter sends, {0x8F,
// reg}, and then write the merged byte. Setters of a whole register write directly. For example,
// brightness 0x1C8 sends only its low byte, {0x90, 0, 0xC8}, and camera control 0x123 sends 0x23.
TEST_F(AccessorTest, SettersSendTheirBytesAndReplaceOnlyTheirBits) {
    const WriteCase cases[] = {
        {"brightness low byte",
         [](TsCamera* h) { return TS_SetBrightness(h, 0x1C8); },
         0,
         0,
         {{0x90, 0, 0xC8}},
         0},
        {"hue", [](TsCamera* h) { return TS_SetHue(h, 40); }, 2, 0, {{0x90, 2, 40}}, 0},
        {"contrast", [](TsCamera* h) { return TS_SetContrast(h, 9); }, 1, 0, {{0x90, 1, 9}}, 0},
        {"color", [](TsCamera* h) { return TS_SetColor(h, 200); }, 3, 0, {{0x90, 3, 200}}, 0},
        {"sharpness", [](TsCamera* h) { return TS_SetSharpness(h, 1); }, 4, 0, {{0x90, 4, 1}}, 0},
        {"exposure",
         [](TsCamera* h) { return TS_SetExposure(h, 1); },
         5,
         0x5A,
         {{0x8F, 5}, {0x90, 5, 0x56}},
         1},
        {"white balance",
         [](TsCamera* h) { return TS_SetWhiteBalance(h, 7); },
         5,
         0x5A,
         {{0x8F, 5}, {0x90, 5, 0x5B}},
         1},
        {"picture mode",
         [](TsCamera* h) { return TS_SetPictureMode(h, 2); },
         5,
         0x5A,
         {{0x8F, 5}, {0x90, 5, 0x6A}},
         1},
        {"mute",
         [](TsCamera* h) { return TS_SetMute(h, 0); },
         5,
         0x5A,
         {{0x8F, 5}, {0x90, 5, 0x1A}},
         0},
        {"shutter",
         [](TsCamera* h) { return TS_SetShutter(h, 2); },
         6,
         0x35,
         {{0x8F, 6}, {0x90, 6, 0x32}},
         0},
        {"agc",
         [](TsCamera* h) { return TS_SetAgc(h, 1); },
         6,
         0x35,
         {{0x8F, 6}, {0x90, 6, 0x15}},
         0},
        {"shutdown request",
         [](TsCamera* h) { return TS_SetShutdownRequest(h, 0); },
         7,
         0x05,
         {{0x8F, 7}, {0x90, 7, 0x04}},
         0},
        {"default request",
         [](TsCamera* h) { return TS_SetDefaultRequest(h, 3); },
         7,
         0x05,
         {{0x90, 7, 0x02}},
         0},
        {"camera control",
         [](TsCamera* h) { return TS_SetCameraControl(h, 0x123); },
         16,
         0x77,
         {{0x90, 16, 0x23}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own register value and an empty log, so earlier cases cannot
        // leak into its counts.
        test::setRegister(c.reg, c.before);
        test::clearRequests();
        clock_->clearPauses();
        EXPECT_EQ(c.call(handle_), 0u);
        EXPECT_EQ(commands(), c.requests);
        EXPECT_EQ(pauses(), c.pauses);
        test::settle(); // the default request starts a busy spell
    }
}

// `value` is what the register holds; `expected` is the field the getter should extract from it.
struct ReadCase {
    const char* name;
    std::function<DWORD(TsCamera*)> call;
    std::uint8_t reg;
    std::uint8_t value;
    DWORD expected;
};

// Several getters share one register byte: 0x26 in register 5 reads as 2, 1 and 2 for white
// balance, exposure and picture mode. Each getter must send exactly one read of its own register
// and make no pause when the read is not busy.
TEST_F(AccessorTest, GettersTakeTheirField) {
    const ReadCase cases[] = {
        {"brightness", TS_GetBrightness, 0, 80, 80},
        {"contrast", TS_GetContrast, 1, 1, 1},
        {"hue", TS_GetHue, 2, 254, 254},
        {"color", TS_GetColor, 3, 0, 0},
        {"sharpness", TS_GetSharpness, 4, 17, 17},
        {"white balance", TS_GetWhiteBalance, 5, 0x26, 2},
        {"exposure", TS_GetExposure, 5, 0x26, 1},
        {"picture mode", TS_GetPictureMode, 5, 0x26, 2},
        {"mute", TS_GetMute, 5, 0x66, 1},
        {"shutter", TS_GetShutter, 6, 0x32, 2},
        {"agc", TS_GetAgc, 6, 0x32, 3},
        {"shutdown request", TS_GetShutdownRequest, 7, 0x07, 1},
        {"position switch", TS_GetPositionSw, 7, 0x04, 1},
        {"control", TS_GetCameraControl, 16, 0xA5, 0xA5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::setRegister(c.reg, c.value);
        test::clearRequests();
        EXPECT_EQ(c.call(handle_), c.expected);
        EXPECT_EQ(commands(), (std::vector<Bytes>{{0x8F, c.reg}}));
    }
    // Revision and ROM version must come back as the raw register contents.
    EXPECT_EQ(TS_GetCameraRevision(handle_), test::getRegister(kRegRevision));
    EXPECT_EQ(TS_GetRomVersion(handle_), test::getRegister(kRegRomVersion));
    EXPECT_EQ(pauses(), 0u);
}

// A single busy read gives 2 reads and 1 pause. With 1000 busy reads, the getter gives up at the
// cap of 400 reads and returns 255, with 399 pauses, because there is no pause after the last
// read.
TEST_F(AccessorTest, RetryingGetterReadsUpTo400TimesWith399Pauses) {
    test::setRegister(kRegBrightness, 80);
    test::busyForReads(1);
    EXPECT_EQ(TS_GetBrightness(handle_), 80u);
    EXPECT_EQ(commands().size(), 2u);
    EXPECT_EQ(pauses(), 1u);

    test::clearRequests();
    clock_->clearPauses();
    test::busyForReads(1000);
    EXPECT_EQ(TS_GetPictureMode(handle_), 255u);
    EXPECT_EQ(commands().size(), 400u);
    EXPECT_EQ(pauses(), 399u);
}

// A real 255 cannot be told apart from busy, so the getter spends all 400 reads on it.
TEST_F(AccessorTest, ARegisterHolding255ReadsAsBusy) {
    test::setRegister(kRegHue, 255);
    EXPECT_EQ(TS_GetHue(handle_), 255u);
    EXPECT_EQ(commands().size(), 400u);
}

// This setter pauses after every read, including the one that succeeds: 2 busy reads plus 1 good
// read give 3 pauses. When reads stay busy, it makes 400 reads and 400 pauses and never sends a
// write.
TEST_F(AccessorTest, ReadAndPauseSetterPausesAfterEveryReadAndGivesUpWithoutWriting) {
    test::busyForReads(2);
    test::setRegister(kRegMode, 0x00);
    EXPECT_EQ(TS_SetWhiteBalance(handle_, 3), 0u);
    EXPECT_EQ(pauses(), 3u);
    EXPECT_EQ(test::getRegister(kRegMode), 0x03);

    test::clearRequests();
    clock_->clearPauses();
    test::busyForReads(1000);
    EXPECT_EQ(TS_SetExposure(handle_, 1), 255u);
    EXPECT_EQ(commands().size(), 400u);
    EXPECT_EQ(pauses(), 400u);
    for (const auto& request : commands()) {
        EXPECT_EQ(request[0], kCmdReadRegister);
    }
}

// The status register is read once per call, with one pause whether or not the read was busy.
// Three calls give 3 requests.
TEST_F(AccessorTest, CameraReadyPausesOnceWhateverItReads) {
    test::setRegister(kRegStatus, kStatusReady);
    EXPECT_EQ(TS_GetCameraReady(handle_), 1);
    EXPECT_EQ(pauses(), 1u);
    test::busyForReads(1);
    EXPECT_EQ(TS_GetCameraReady(handle_), 0);
    EXPECT_EQ(pauses(), 2u);
    test::setRegister(kRegStatus, 0x05);
    EXPECT_EQ(TS_GetCameraReady(handle_), 0);
    EXPECT_EQ(commands().size(), 3u);
}

// Direction polls stop at 399, each followed by a pause. Three refusals and then one success make
// 4 requests.
TEST_F(AccessorTest, DirectionPollsAtMost399Times) {
    test::turn(1);
    test::clearRequests();
    EXPECT_EQ(TS_GetCameraDirection(handle_), 1u);
    EXPECT_EQ(commands(), std::vector<Bytes>{{kCmdGetDirection}});
    EXPECT_EQ(pauses(), 1u);

    test::clearRequests();
    clock_->clearPauses();
    test::busyForReads(10000);
    EXPECT_EQ(TS_GetCameraDirection(handle_), 255u);
    EXPECT_EQ(commands().size(), 399u);
    EXPECT_EQ(pauses(), 399u);

    // Refused polls go on too, with the buffer still holding 255.
    test::clearFaults();
    test::clearRequests();
    test::refuseCommand(kCmdGetDirection, 3);
    EXPECT_EQ(TS_GetCameraDirection(handle_), 1u);
    EXPECT_EQ(commands().size(), 4u);
}

// The setter returns the driver's reply byte as it is. Once the forced answer is used, the next
// write answers 0, and the register takes the value.
TEST_F(AccessorTest, SetterAnswersTheDriversReplyByte) {
    test::answerWrites(3, 1);
    EXPECT_EQ(TS_SetBrightness(handle_, 10), 3u);
    EXPECT_EQ(TS_SetBrightness(handle_, 10), 0u);
    EXPECT_EQ(test::getRegister(kRegBrightness), 10);
}

// A refused request sets status 2 and leaves the request buffer as the library primed it. The next
// successful call sets status back to 0.
TEST_F(AccessorTest, RefusedRequestsLeaveThePrimedBufferAndStatus2) {
    test::setRegister(kRegHue, 40);
    test::refuseCommand(kCmdReadRegister, 1);
    // The buffer still holds the register number, 2, which is not the busy value.
    EXPECT_EQ(TS_GetHue(handle_), 2u);
    EXPECT_EQ(handle_->status, 2u);
    EXPECT_EQ(TS_GetHue(handle_), 40u);
    EXPECT_EQ(handle_->status, 0u);

    test::refuseCommand(kCmdWriteRegister, 1);
    EXPECT_EQ(TS_SetContrast(handle_, 9), 1u); // register number 1: not done
    EXPECT_EQ(handle_->status, 2u);
}

// Only the low byte of 0x101 reaches the driver, as {kCmdSetPower, 0x01}.
TEST_F(AccessorTest, PowerStatusCommands) {
    EXPECT_EQ(TS_GetCameraPowerStatus(handle_), 0u);
    EXPECT_EQ(TS_SetCameraPowerStatus(handle_, 0x101), 0u);
    EXPECT_EQ(commands(), (std::vector<Bytes>{{kCmdGetPower}, {kCmdSetPower, 0x01}}));
    EXPECT_NE(TS_GetCameraPowerStatus(handle_), 0u);
}

} // namespace
} // namespace tessvidtest
