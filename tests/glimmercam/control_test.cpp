// The control channel's commands and the coalescing settings writer, on their own.
#include <atomic>

#include <gtest/gtest.h>

#include "support/fresh_root.h"

#include "driver/control_commands.h"
#include "driver/settings_writer.h"
#include "model_harness.h"

namespace glimmercam {
namespace {

using testing::ModelHarness;
using ControlCommands = testsupport::PlatformTest;
using SettingsWriting = testsupport::PlatformTest;

// Window 1 registers event 77 and asks for shutter and direction notices.
auto listenToButtons(ModelHarness& h) {
    auto event = h.event(77);
    h.send(kIoctlRegisterEvent, ModelHarness::words(1, 77), 0);
    h.send(kIoctlEnableNotify, ModelHarness::words(1, kNotifyShutter), 0);
    h.send(kIoctlEnableNotify, ModelHarness::words(1, kNotifyDirection), 0);
    return event;
}

TEST_F(ControlCommands, TurnAndShutterBecomeHardwareEvents) {
    auto h = ModelHarness::settled();
    auto event = listenToButtons(*h);

    EXPECT_EQ(runControlCommand(h->model, "turn"), "ok direction 1");
    EXPECT_EQ(runControlCommand(h->model, "turn 1"), "ok direction 1 unchanged");
    EXPECT_EQ(runControlCommand(h->model, "  turn   0 "), "ok direction 0");
    EXPECT_EQ(runControlCommand(h->model, "shutter 5"), "ok shutter 5");
    EXPECT_EQ(runControlCommand(h->model, "shutter 0x7"), "ok shutter 7");
    // The second turn's notice took the place of the first one's.
    EXPECT_EQ(h->model.pendingNotifications(1), 3u);
    EXPECT_EQ(event->signals, 4);
}

TEST_F(ControlCommands, StatusDumpsPowerDirectionAndRegisters) {
    auto h = ModelHarness::settled();
    h->model.setRegister(kRegMode, 0x5A);
    h->model.turn(1);
    const std::string line = runControlCommand(h->model, "status");
    EXPECT_EQ(
        line.rfind("ok power 0 direction 1 position 1 busy 0 control 0x00 scene running dropped 0 "
                   "registers ",
                   0),
        0u)
        << line;
    EXPECT_NE(line.find(" 5=0x5a "), std::string::npos) << line;
    EXPECT_NE(line.find(" 7=0x06 "), std::string::npos) << line;
    EXPECT_NE(line.find(" 16=0x00"), std::string::npos) << line;
}

TEST_F(ControlCommands, TheSceneIsHeldAndRunsAgainAndTheStatusSaysWhich) {
    auto h = ModelHarness::settled();
    auto event = listenToButtons(*h);
    const struct {
        const char* command;
        const char* reply;
        bool held;
    } steps[] = {
        {"scene hold", "ok scene held", true},       {"scene hold", "ok scene held", true},
        {" scene  run ", "ok scene running", false}, {"scene run", "ok scene running", false},
        {"scene hold", "ok scene held", true},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(runControlCommand(h->model, step.command), step.reply) << step.command;
        EXPECT_EQ(h->model.status().sceneHeld, step.held) << step.command;
        const std::string status = runControlCommand(h->model, "status");
        EXPECT_NE(status.find(step.held ? " scene held " : " scene running "), std::string::npos)
            << status;
    }
    // The scene is not the camera's: no notification, no setting to store.
    EXPECT_EQ(h->model.pendingNotifications(1), 0u);
    EXPECT_EQ(event->signals, 0);
    EXPECT_TRUE(h->stored.empty());
}

TEST_F(ControlCommands, BadCommandsAnswerOneErrorLineAndChangeNothing) {
    auto h = ModelHarness::settled();
    for (const char* bad : {"", "spin", "turn 2", "turn 0 1", "shutter", "shutter x", "shutter -1",
                            "shutter 99999999999", "status now", "scene", "scene stop",
                            "scene hold now", "scene HOLD"}) {
        const std::string reply = runControlCommand(h->model, bad);
        EXPECT_EQ(reply.rfind("error: ", 0), 0u) << bad;
        EXPECT_EQ(reply.find('\n'), std::string::npos);
    }
    EXPECT_EQ(h->model.status().position, 0);
    EXPECT_FALSE(h->model.status().sceneHeld);
}

TEST_F(SettingsWriting, ChangesAreHandedOverAndOnlyTheLatestIsWritten) {
    std::vector<PictureSettings> written;
    std::mutex mutex;
    {
        SettingsWriter writer([&](const PictureSettings& s) {
            std::lock_guard lock(mutex);
            written.push_back(s);
        });
        writer.changed({1, 0, 0, 0, 0, 0});
        writer.changed({2, 0, 0, 0, 0, 0});
        writer.flush();
        std::lock_guard lock(mutex);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back()[0], 2);
        EXPECT_FALSE(writer.pending());
    }
    const std::size_t afterFlush = written.size();
    EXPECT_LE(afterFlush, 2u);
    {
        SettingsWriter writer([&](const PictureSettings& s) {
            std::lock_guard lock(mutex);
            written.push_back(s);
        });
        writer.changed({3, 0, 0, 0, 0, 0});
    } // stopping writes what is pending
    EXPECT_EQ(written.back()[0], 3);
}

TEST_F(SettingsWriting, DiscardedChangesAreNeverWritten) {
    std::atomic<int> writes{0};
    {
        SettingsWriter writer([&](const PictureSettings&) { ++writes; });
        writer.changed({1, 0, 0, 0, 0, 0});
        writer.discard();
        writer.flush();
    }
    EXPECT_EQ(writes.load(), 0);
}

} // namespace
} // namespace glimmercam
