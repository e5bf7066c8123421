// Where the platform root lies when no variable names it.
#include <cstdio>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The root the probe picks, run as uid with an empty environment.
std::string rootChosenBy(uid_t uid) {
    int out[2];
    if (::pipe(out) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
            ::_exit(126);
        }
        char* const noEnvironment[] = {nullptr};
        ::execle(KERNEL_PROBE_PATH, KERNEL_PROBE_PATH, "--root", nullptr, noEnvironment);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text;
}

TEST(RootDirectory, WithoutHomeOrAnyVariableTheHomeComesFromThePasswordDatabase) {
    // Another user whose home cannot be created, so that the probe leaves nothing behind.
    constexpr uid_t kNobody = 65534;
    const passwd* nobody = ::getpwuid(kNobody);
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_dir == nullptr) {
        GTEST_SKIP() << "needs root and a user 65534 to run the probe without a home of its own";
    }
    const std::string expected = std::string(nobody->pw_dir) + "/.local/share/vistrel\n";
    EXPECT_EQ(rootChosenBy(kNobody), expected);
}

} // namespace
