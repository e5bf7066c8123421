// Windows of other processes on the same platform root: FindWindowA, the top-level walk,
// and what can and cannot be done with a foreign window.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "window_fixture.h"

extern char** environ;

namespace usertest {
namespace {

// The helper program as a child process with its input and output on pipes.
class Helper {
  public:
    explicit Helper(const std::string& title) {
        int in[2];
        int out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program =
            (testsupport::programDirectory() / "user_station_helper").string();
        std::vector<char*> argv{const_cast<char*>(program.c_str()),
                                const_cast<char*>(title.c_str()), nullptr};
        EXPECT_EQ(::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = ::fdopen(in[1], "w");
        output_ = ::fdopen(out[0], "r");
        unsigned long value = 0;
        if (std::fscanf(output_, "%lx", &value) == 1) {
            window_ = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
        }
    }

    ~Helper() { quit(); }

    HWND window() const { return window_; }
    DWORD pid() const { return static_cast<DWORD>(pid_); }

    // Asks it to destroy its window and end, and waits until it has.
    void quit() {
        if (pid_ <= 0) {
            return;
        }
        std::fputs("quit\n", input_);
        std::fflush(input_);
        finish();
    }

    // Ends it without any chance to clean up.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            finish();
        }
    }

  private:
    void finish() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        std::fclose(input_);
        std::fclose(output_);
    }

    pid_t pid_ = -1;
    FILE* input_ = nullptr;
    FILE* output_ = nullptr;
    HWND window_ = nullptr;
};

using StationTest = WindowTest;

TEST_F(StationTest, AnotherProcesssWindowIsFoundByItsExactTitleAndAnswersFromItsRecord) {
    Helper helper("Vistrel");
    ASSERT_NE(helper.window(), nullptr);
    EXPECT_EQ(FindWindowA(nullptr, "Vistrel"), helper.window());
    EXPECT_EQ(FindWindowA("vistrelstationhelper", nullptr), helper.window());
    EXPECT_EQ(FindWindowA(nullptr, "Vistre"), nullptr);

    HWND foreign = helper.window();
    EXPECT_TRUE(IsWindow(foreign));
    char text[64];
    EXPECT_EQ(GetWindowTextA(foreign, text, sizeof text), 7);
    EXPECT_STREQ(text, "Vistrel");
    EXPECT_GT(GetClassNameA(foreign, text, sizeof text), 0);
    EXPECT_STREQ(text, "VistrelStationHelper");
    DWORD process = 0;
    EXPECT_NE(GetWindowThreadProcessId(foreign, &process), 0u);
    EXPECT_EQ(process, helper.pid());
    EXPECT_TRUE(IsWindowVisible(foreign));
    EXPECT_FALSE(IsIconic(foreign));
    RECT rect{};
    EXPECT_TRUE(GetWindowRect(foreign, &rect));
    EXPECT_EQ(rect.left, 40);

    // Properties, showing and activation belong to the owning process.
    EXPECT_EQ(GetPropA(foreign, "HelperProp"), nullptr);
    EXPECT_FALSE(ShowWindow(foreign, SW_RESTORE));
    EXPECT_FALSE(SetForegroundWindow(foreign));
    EXPECT_EQ(GetLastActivePopup(foreign), foreign);
    EXPECT_FALSE(PostMessageA(foreign, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    helper.quit();
    EXPECT_EQ(FindWindowA(nullptr, "Vistrel"), nullptr);
    EXPECT_FALSE(IsWindow(foreign));
}

TEST_F(StationTest, TheTopLevelWalkInterleavesProcessesInZOrder) {
    HWND below = createTop("Below", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    Helper helper("Middle");
    HWND above = createTop("Above", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    std::vector<HWND> walk;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        walk.push_back(window);
    }
    EXPECT_EQ(walk, (std::vector<HWND>{above, helper.window(), below}));
    EXPECT_EQ(GetWindow(helper.window(), GW_HWNDNEXT), below);
    EXPECT_EQ(GetWindow(helper.window(), GW_HWNDPREV), above);

    // Bringing our lower window to the top puts it above the other process's window.
    SetForegroundWindow(below);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), below);
    EXPECT_EQ(GetWindow(below, GW_HWNDNEXT), above);
}

TEST_F(StationTest, TheWindowsOfAKilledProcessAreForgotten) {
    Helper helper("Doomed");
    HWND window = helper.window();
    ASSERT_TRUE(IsWindow(window));
    helper.kill();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(FindWindowA(nullptr, "Doomed"), nullptr);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr);
    // The stale record is cleared by whoever finds it.
    int records = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root() / "station")) {
        records += entry.path().filename().string()[0] == 'w' ? 1 : 0;
    }
    EXPECT_EQ(records, 0);
}

TEST_F(StationTest, APresenceGoesWithItsProcessAndStaleOnesAreSweptByTheNextToEnter) {
    const auto presence = [this](DWORD pid) {
        return root() / "station" / ("p" + std::to_string(pid));
    };
    // This process is in the station too; nobody may sweep a presence that is held.
    EXPECT_EQ(FindWindowA(nullptr, "Nobody"), nullptr);
    ASSERT_TRUE(std::filesystem::exists(presence(::getpid())));

    Helper killed("Killed");
    const DWORD killedPid = killed.pid();
    killed.kill();
    ASSERT_TRUE(std::filesystem::exists(presence(killedPid)));
    // A presence left under the number of a process that lives but is not in the station (as
    // after the number was reused) is stale as well: the lock tells, not the number.
    const DWORD reusedPid = static_cast<DWORD>(::getppid());
    std::FILE* reused = std::fopen(presence(reusedPid).c_str(), "w");
    ASSERT_NE(reused, nullptr);
    std::fclose(reused);

    Helper next("Next");
    EXPECT_FALSE(std::filesystem::exists(presence(killedPid)));
    EXPECT_FALSE(std::filesystem::exists(presence(reusedPid)));
    EXPECT_TRUE(std::filesystem::exists(presence(::getpid())));
    EXPECT_TRUE(std::filesystem::exists(presence(next.pid())));
    const DWORD nextPid = next.pid();
    next.quit();
    EXPECT_FALSE(std::filesystem::exists(presence(nextPid)));
    // The killed process's window record went with the sweep.
    for (const auto& entry : std::filesystem::directory_iterator(root() / "station")) {
        EXPECT_NE(entry.path().filename().string()[0], 'w') << entry.path();
    }
}

TEST_F(StationTest, HandlesAreUniqueAcrossTheProcessesOfARoot) {
    Helper first("First");
    std::vector<HWND> ours;
    for (int i = 0; i < 300; ++i) {
        ours.push_back(createTop("Ours", WS_POPUP, 0, 0, 1, 1));
    }
    Helper second("Second");
    for (HWND window : ours) {
        EXPECT_NE(window, first.window());
        EXPECT_NE(window, second.window());
        EXPECT_LT(reinterpret_cast<std::uintptr_t>(window), 0x80000000u);
    }
    EXPECT_NE(first.window(), second.window());
    for (HWND window : ours) {
        DestroyWindow(window);
    }
}

} // namespace
} // namespace usertest
