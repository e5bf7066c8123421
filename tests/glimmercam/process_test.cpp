// The driver across processes: a setting survives the exit of the process that made it, and
// the control channel serves only its own user.
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "driver/control_channel.h"
#include "driver_fixture.h"

extern char** environ;

namespace glimmercam::testing {
namespace {

int runProbe(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(CAMERA_PROBE_PATH)};
    std::vector<std::string> copies = args;
    for (auto& a : copies) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, CAMERA_PROBE_PATH, nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using CameraProcess = CameraDriverTest;

TEST_F(CameraProcess, ASettingMadeJustBeforeANormalExitIsStored) {
    ASSERT_EQ(runProbe({kDevicePath, "45"}), 0);
    EXPECT_EQ(machineDword(kParametersKeyNt, "Brightness"), 45u);
    ASSERT_EQ(runProbe({kDevicePath, "17"}), 0);
    EXPECT_EQ(machineDword(kParametersKeyNt, "Brightness"), 17u);
}

// Connects as another user and answers the channel's reply, or why there was none.
std::string replyToOtherUser(const std::filesystem::path& path) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return "no pipe";
    }
    // The parent runs threads, so the child keeps to calls that are safe after fork: no
    // allocation, no formatted output.
    const std::string socketPath = path.string();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const char* reply = "setuid failed";
        std::size_t replyLength = std::strlen(reply);
        char buffer[128] = {};
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            reply = "no connection";
            replyLength = std::strlen(reply);
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, socketPath.c_str(),
                        std::min(socketPath.size(), sizeof address.sun_path - 1));
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                (void)!send(fd, "turn\n", 5, MSG_NOSIGNAL);
                const ssize_t n = read(fd, buffer, sizeof buffer - 1);
                reply = n > 0 ? buffer : "no reply";
                replyLength = n > 0 ? static_cast<std::size_t>(n) : std::strlen(reply);
            }
        }
        (void)!write(pipeFds[1], reply, replyLength);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string reply;
    char buffer[128];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return reply;
}

TEST_F(CameraProcess, TheControlChannelServesOnlyItsOwnUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    // A folder anyone may enter, so that only the channel's own check stands in the way.
    const auto folder = root() / "open";
    std::filesystem::create_directories(folder);
    chmod(root().c_str(), 0755);
    chmod(folder.c_str(), 0777);
    int handled = 0;
    {
        ControlChannel channel(folder / "control", [&](const std::string&) {
            ++handled;
            return std::string("ok");
        });
        ASSERT_TRUE(channel.listening());
        chmod((folder / "control").c_str(), 0777);
        EXPECT_EQ(replyToOtherUser(folder / "control"), "error: permission denied\n");
    }
    EXPECT_EQ(handled, 0);
}

} // namespace
} // namespace glimmercam::testing
