// camctl sends hardware events to the camera of a running process on the same platform root.
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "control_socket_client.h"
#include "driver_fixture.h"
#include "platform/clock.h"

extern char** environ;

namespace glimmercam::testing {
namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class Camctl : public CameraDriverTest {
  protected:
    // Runs the built camctl against this test's root (VISTREL_ROOT is in the environment).
    Outcome camctl(std::vector<std::string> args) {
        const auto outPath = root() / "camctl.out";
        const auto errPath = root() / "camctl.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<char*> argv{const_cast<char*>(CAMCTL_PATH)};
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        Outcome run;
        const int rc = posix_spawn(&pid, CAMCTL_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start camctl";
            return run;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = slurp(outPath);
        run.err = slurp(errPath);
        return run;
    }

    static std::string slurp(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static int lines(const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(Camctl, TurnMakesTheRunningCameraQueueADirectionNotification) {
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(sendWords(device, kIoctlRegisterEvent, {0x42, HandleToULong(event)}));
    ASSERT_TRUE(sendWords(device, kIoctlEnableNotify, {0x42, kNotifyDirection}));
    ASSERT_TRUE(sendWords(device, kIoctlEnableNotify, {0x42, kNotifyShutter}));

    Outcome run = camctl({"turn"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "direction 1\n");
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    std::uint32_t record[2] = {};
    ASSERT_TRUE(sendWords(device, kIoctlReadNotify, {0x42}, record, sizeof record));
    EXPECT_EQ(record[0], kNotifyDirection);
    EXPECT_EQ(record[1], 1u);
    test::settle();
    EXPECT_EQ(command(device, {kCmdGetDirection}), 1u);

    EXPECT_EQ(camctl({"turn", "0"}).out, "direction 0\n");
    EXPECT_EQ(camctl({"shutter", "5"}).out, "shutter 5\n");
    EXPECT_EQ(test::pendingNotifications(0x42), 2u);

    CloseHandle(device);
    CloseHandle(event);
}

TEST_F(Camctl, StatusPrintsOneLineWithPowerDirectionAndRegisters) {
    test::settle();
    test::setRegister(kRegBrightness, 0x2A);
    Outcome run = camctl({"status"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(lines(run.out), 1);
    EXPECT_EQ(run.out.rfind("power 0 direction 0 ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" 0=0x2a "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" scene running "), std::string::npos) << run.out;
}

TEST_F(Camctl, SceneHoldsTheRunningCamerasSceneAndRunLetsItGo) {
    test::settle();
    Outcome run = camctl({"scene", "hold"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "scene held\n");
    EXPECT_TRUE(test::status().sceneHeld);
    EXPECT_NE(camctl({"status"}).out.find(" scene held "), std::string::npos);
    EXPECT_EQ(camctl({"scene", "run"}).out, "scene running\n");
    EXPECT_FALSE(test::status().sceneHeld);
}

TEST_F(Camctl, BadCommandsGetOneErrorLineAndExitOne) {
    test::settle();
    for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                  {"spin"},
                                                                  {"turn", "2"},
                                                                  {"shutter"},
                                                                  {"shutter", "many"},
                                                                  {"scene"},
                                                                  {"scene", "freeze"}}) {
        Outcome run = camctl(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lines(run.err), 1) << run.err;
        EXPECT_EQ(run.err.rfind("camctl: ", 0), 0u) << run.err;
    }
    EXPECT_EQ(test::status().position, 0);
}

TEST_F(Camctl, SilentClientsOfTheChannelDoNotHoldItUp) {
    // Under this clock no client is ever dropped for silence: camctl is served beside them.
    platform::ScopedVirtualClock clock;
    {
        test::settle();
        ControlClient silent(test::controlSocket());
        ControlClient midLine(test::controlSocket());
        ASSERT_TRUE(silent.connected() && midLine.connected());
        ASSERT_TRUE(midLine.send("tur"));
        Outcome run = camctl({"shutter", "5"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "shutter 5\n");
        ASSERT_TRUE(midLine.send("n 1\n"));
        EXPECT_EQ(midLine.line(), "ok direction 1");
    }
    // The channel's thread reads the clock: it ends before this clock goes.
    ASSERT_TRUE(test::unload());
}

TEST_F(Camctl, WithoutARunningCameraItSaysSoAndExitsOne) {
    const auto socket = test::controlSocket();
    ASSERT_FALSE(socket.empty());
    EXPECT_TRUE(std::filesystem::exists(socket));
    ASSERT_TRUE(test::unload());
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the channel goes with the driver";
    Outcome run = camctl({"turn"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(lines(run.err), 1);
    EXPECT_NE(run.err.find("no camera is running"), std::string::npos) << run.err;
}

} // namespace
} // namespace glimmercam::testing
