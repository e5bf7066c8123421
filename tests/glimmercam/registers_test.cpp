// The camera's register file: bit fields, read-only registers, the status register's
// requests, power and direction, and the busy spells measured on the tick count.
#include <gtest/gtest.h>

#include "support/fresh_root.h"

#include "model_harness.h"

namespace glimmercam {
namespace {

using testing::ModelHarness;
using CameraRegisters = testsupport::PlatformTest;

TEST_F(CameraRegisters, StartWithTheStoredPictureValuesAndFactoryValuesElsewhere) {
    ModelHarness h({10, 11, 12, 13, 14, 0x26});
    h.now += Camera::kPowerUpMs;
    const std::uint32_t expected[] = {10, 11, 12, 13, 14, 0x26, Camera::kFactoryAgcShutter};
    for (std::uint8_t reg = 0; reg <= 6; ++reg) {
        EXPECT_EQ(h.read(reg), expected[reg]) << "register " << int(reg);
    }
    EXPECT_EQ(h.read(kRegCameraControl), Camera::kFactoryCameraControl);
}

TEST_F(CameraRegisters, SharedRegistersKeepEveryBitAsWritten) {
    auto h = ModelHarness::settled();
    for (std::uint8_t reg : {kRegMode, kRegAgcShutter, kRegCameraControl}) {
        for (std::uint8_t value : {0x00, 0x5A, 0xA5, 0xFE}) {
            EXPECT_EQ(h->write(reg, value), kReplyDone);
            EXPECT_EQ(h->read(reg), value) << "register " << int(reg);
        }
    }
}

TEST_F(CameraRegisters, RevisionAndRomVersionRefuseWrites) {
    auto h = ModelHarness::settled();
    for (std::uint8_t reg : {kRegRevision, kRegRomVersion}) {
        const std::uint32_t before = h->read(reg);
        EXPECT_NE(h->write(reg, 0x42), kReplyDone);
        EXPECT_EQ(h->read(reg), before);
    }
}

TEST_F(CameraRegisters, StatusRegisterReportsReadyAndThePositionSwitch) {
    auto h = ModelHarness::settled();
    EXPECT_EQ(h->read(kRegStatus), kStatusReady);
    h->model.turn(1);
    EXPECT_EQ(h->read(kRegStatus), kStatusReady | kStatusPosition);
    // The position switch cannot be written; writing bit 2 clear leaves it set.
    EXPECT_EQ(h->write(kRegStatus, 0x00), kReplyDone);
    EXPECT_EQ(h->read(kRegStatus), kStatusReady | kStatusPosition);
}

TEST_F(CameraRegisters, ShutdownRequestStandsTheSensorDownUntilCleared) {
    auto h = ModelHarness::settled();
    h->model.turn(1);
    EXPECT_EQ(h->write(kRegStatus, kStatusShutdown), kReplyDone);
    // Shut down: not ready, still answering; the power status says so.
    EXPECT_EQ(h->read(kRegStatus), 0x05u);
    EXPECT_EQ(h->command({kCmdGetPower}), kPowerStandby);
    // Clearing it wakes the sensor as a power-up does.
    EXPECT_EQ(h->write(kRegStatus, 0x04), kReplyDone);
    EXPECT_EQ(h->read(0), 255u);
    h->now += Camera::kPowerUpMs;
    EXPECT_EQ(h->read(kRegStatus), kStatusReady | kStatusPosition);
    EXPECT_EQ(h->command({kCmdGetPower}), kPowerOn);
}

TEST_F(CameraRegisters, DefaultRequestRestoresFactoryValuesClearsItselfAndKeepsTheCameraBusy) {
    ModelHarness h({1, 2, 3, 4, 5, 0x3F});
    h.now += Camera::kPowerUpMs;
    h.write(kRegAgcShutter, 0x07);
    h.write(kRegCameraControl, 0x99);
    h.stored.clear();

    EXPECT_EQ(h.write(kRegStatus, kStatusDefault), kReplyDone);
    EXPECT_EQ(h.read(0), 255u) << "busy while the factory values load";
    EXPECT_EQ(h.write(0, 9), kReplyNotReady);
    h.now += Camera::kDefaultRequestMs - 1;
    EXPECT_EQ(h.read(0), 255u);
    h.now += 1;
    for (std::uint8_t reg = 0; reg < 6; ++reg) {
        EXPECT_EQ(h.read(reg), Camera::kFactoryPicture[reg]);
    }
    EXPECT_EQ(h.read(kRegAgcShutter), Camera::kFactoryAgcShutter);
    EXPECT_EQ(h.read(kRegCameraControl), Camera::kFactoryCameraControl);
    EXPECT_EQ(h.read(kRegStatus), kStatusReady) << "the request bit clears itself";
    // The driver is told to keep the factory values.
    ASSERT_EQ(h.stored.size(), 1u);
    EXPECT_EQ(h.stored.back(), Camera::kFactoryPicture);
}

TEST_F(CameraRegisters, PowerUpSpellHidesRegistersAndDirectionUntilItEnds) {
    ModelHarness h;
    EXPECT_EQ(h.read(0), 255u);
    EXPECT_EQ(h.read(kRegStatus), 255u);
    EXPECT_EQ(h.write(0, 1), kReplyNotReady);
    EXPECT_EQ(h.command({kCmdGetDirection}), 255u) << "direction unknown until first reported";
    // The bridge answers at once: power status and control byte do not wait for the sensor.
    EXPECT_EQ(h.command({kCmdGetPower}), kPowerOn);
    EXPECT_EQ(h.command({kCmdReadControl}), 0u);
    h.now += Camera::kPowerUpMs - 1;
    EXPECT_EQ(h.read(0), 255u);
    h.now += 1;
    EXPECT_EQ(h.read(0), 32u);
    EXPECT_EQ(h.command({kCmdGetDirection}), 0u);
}

TEST_F(CameraRegisters, BusySpellSurvivesTheTickCountWrapping) {
    ModelHarness h;
    h.now = 0xFFFFFFF0u;
    h.model.setPower(false);
    h.model.setPower(true);
    h.now += 0x10; // wrapped to 0
    EXPECT_EQ(h.read(0), 255u);
    h.now += Camera::kPowerUpMs;
    EXPECT_EQ(h.read(0), 32u);
}

TEST_F(CameraRegisters, SwitchedOffCameraAnswersBusyAndTakesNoWrites) {
    auto h = ModelHarness::settled();
    EXPECT_EQ(h->command({kCmdSetPower, kPowerOff}), kReplyDone);
    EXPECT_EQ(h->command({kCmdGetPower}), kPowerOff);
    EXPECT_EQ(h->read(0), 255u);
    EXPECT_EQ(h->write(0, 1), kReplyNotReady);
    EXPECT_EQ(h->command({kCmdGetDirection}), 0u) << "the swivel switch stays readable";
    EXPECT_EQ(h->command({kCmdSetPower, kPowerOn}), kReplyDone);
    EXPECT_EQ(h->read(0), 255u);
    h->now += Camera::kPowerUpMs;
    EXPECT_EQ(h->read(0), 32u) << "registers kept across the power cycle";
}

TEST_F(CameraRegisters, TurningChangesDirectionAndPositionSwitchTogether) {
    auto h = ModelHarness::settled();
    EXPECT_EQ(h->model.turn(std::nullopt).facing, 1);
    EXPECT_EQ(h->command({kCmdGetDirection}), 1u);
    EXPECT_EQ(h->read(kRegStatus) & kStatusPosition, kStatusPosition);
    EXPECT_FALSE(h->model.turn(1).moved);
    EXPECT_EQ(h->model.turn(std::nullopt).facing, 0);
    EXPECT_EQ(h->command({kCmdGetDirection}), 0u);
    EXPECT_EQ(h->read(kRegStatus) & kStatusPosition, 0u);
}

TEST_F(CameraRegisters, OnlyPictureRegisterChangesAreReportedForStoring) {
    auto h = ModelHarness::settled();
    h->write(kRegAgcShutter, 1);
    h->write(kRegCameraControl, 1);
    h->write(0, 32); // same value: nothing changed
    EXPECT_TRUE(h->stored.empty());
    h->write(3, 50);
    h->write(kRegMode, 0x11);
    ASSERT_EQ(h->stored.size(), 2u);
    EXPECT_EQ(h->stored[1], (PictureSettings{32, 32, 32, 50, 24, 0x11}));
}

} // namespace
} // namespace glimmercam
