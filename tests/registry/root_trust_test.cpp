// The platform root and its hives are trusted only when they are this user's alone.
#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/root.h"
#include "platform/trust.h"
#include "registry_fixture.h"

namespace {

using regtest::OwnedKey;
using regtest::RegistryTest;

// Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type bits, so
// a directory compares equal to 0700.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class RootTrustTest : public RegistryTest {
  protected:
    // Every Reg* call on the machine hive is refused, with one line that names path and fix.
    void expectRefused(const std::filesystem::path& path, const std::string& fix) {
        ::testing::internal::CaptureStderr();
        // One OwnedKey serves both calls, because both are expected to be refused.
        OwnedKey key;
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vistrel", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
                  ERROR_ACCESS_DENIED);
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, key.out()),
                  ERROR_ACCESS_DENIED);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Two refused calls must produce exactly one line on stderr, so the refusal is reported
        // once and not once per call.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path.string()), std::string::npos) << said;
        EXPECT_NE(said.find(fix), std::string::npos) << said;
    }
};

TEST_F(RootTrustTest, ARootOthersMayWriteIsRefusedUntilMended) {
    // 0777 lets group and others write the root. The refusal must come before any hive file is
    // created, which the next check confirms.
    ASSERT_EQ(::chmod(root().c_str(), 0777), 0);
    expectRefused(root(), "chmod go-w");
    EXPECT_FALSE(std::filesystem::exists(machineHive()));
    // With 0700 restored, the same create succeeds, so a refusal does not outlive its cause.
    ASSERT_EQ(::chmod(root().c_str(), 0700), 0);
    create(HKEY_LOCAL_MACHINE, "Software\\Vistrel");
}

TEST_F(RootTrustTest, ARootOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving the root to another user needs root; the rule itself is "
                        "checked by TrustRules";
    }
    // Passing gid -1 to chown leaves the group unchanged. The expected message quotes uid 65534.
    ASSERT_EQ(::chown(root().c_str(), 65534, static_cast<gid_t>(-1)), 0);
    expectRefused(root(), "belongs to uid 65534");
    EXPECT_FALSE(std::filesystem::exists(machineHive()));
}

TEST_F(RootTrustTest, AHiveOthersMayWriteIsRefusedAndKept) {
    create(HKEY_LOCAL_MACHINE, "Software\\Vistrel");
    // Writing the hive first makes it exist. Its bytes are copied to show that a refused hive is
    // neither rewritten nor removed.
    const std::string before = regtest::readFile(machineHive());
    ASSERT_EQ(::chmod(machineHive().c_str(), 0666), 0);
    expectRefused(machineHive(), "chmod go-w");
    EXPECT_EQ(regtest::readFile(machineHive()), before);
}

TEST(TrustRules, OwnerAndWhoElseMayWrite) {
    testsupport::FreshRoot root;
    const auto file = root.path() / "libsomething.so";
    std::ofstream(file) << "x";
    const uid_t me = ::geteuid();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // True only when run as root. The cases that depend on the file being root's expect trust
    // exactly then.
    const bool rootsFile = st.st_uid == 0;
    struct Case {
        mode_t mode;
        uid_t user; // who the process acts as
        platform::Trust rule;
        bool trusted;
        const char* says;
    };
    // Read each mode as owner, group and other digits: 0620 lets the group write, and 0602 lets
    // others write. Under OwnerOnly, either one is refused.
    const Case cases[] = {
        {0600, me, platform::Trust::OwnerOnly, true, ""},
        {0755, me, platform::Trust::OwnerOnly, true, ""},
        {0620, me, platform::Trust::OwnerOnly, false, "its group or others may write"},
        {0602, me, platform::Trust::OwnerOnly, false, "its group or others may write"},
        {0600, me + 1, platform::Trust::OwnerOnly, false, "belongs to uid"},
        {0644, me, platform::Trust::OwnerOrSystem, true, ""},
        {0664, me, platform::Trust::OwnerOrSystem, rootsFile, "may write"},
        {0646, me, platform::Trust::OwnerOrSystem, false, "may write"},
        // Another user's library is trusted only when it is root's, as a package installs it.
        {0644, me + 1, platform::Trust::OwnerOrSystem, rootsFile, "belongs to uid"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        // c.user is the acting user. me + 1 is never the file's owner as seen by that user, so it
        // makes the file look like another user's.
        const std::string problem = platform::trustProblem(file, c.rule, c.user);
        EXPECT_EQ(problem.empty(), c.trusted) << std::oct << c.mode << " " << problem;
        if (!c.trusted) {
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
            EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
            // Each problem is a single line, matching the one-line refusal that expectRefused
            // checks.
            EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
        }
    }
}

TEST_F(RegistryTest, TheRootItsFoldersAndItsHivesAreTheOwnersWhateverTheUmask) {
    // With umask 0, files would be created 0666 and folders 0777 unless the code sets their modes
    // itself.
    const mode_t old = ::umask(0);
    // Neither level exists yet, so the platform must create both the intermediate folder and the
    // root.
    const auto fresh = root() / "fresh" / "root";
    platform::setRootDirectory(fresh);
    create(HKEY_LOCAL_MACHINE, "Software\\Vistrel");
    create(HKEY_CURRENT_USER, "Software\\Vistrel");
    ::umask(old);
    EXPECT_EQ(modeOf(root() / "fresh"), 0700u);
    EXPECT_EQ(modeOf(fresh), 0700u);
    EXPECT_EQ(modeOf(fresh / "users"), 0700u);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh)) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(modeOf(entry.path()), 0600u) << entry.path();
        }
    }
    // Points the platform back at the fixture's root for the rest of the test and its teardown.
    platform::setRootDirectory(root());
}

} // namespace
