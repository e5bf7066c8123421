// The installer: what it writes, that a second run changes nothing, and that uninstalling
// leaves nothing of it behind.
#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compatibility_driver.h"
#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "help_file.h"
#include "installation.h"
#include "platform/drive_paths.h"
#include "platform/help_viewer.h"
#include "platform/settings.h"
#include "registry_tree.h"
#include "shared_libraries.h"
#include "support/fresh_root.h"
#include "win/kernel.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kBuildLibraries = fs::path(TESSVID_LIBRARY_PATH).parent_path();

struct RunResult {
    int status;
    std::string output;
};

// Runs a command (on this test's platform root) and takes its standard output and error.
RunResult run(const std::string& command) {
    RunResult result{-1, {}};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr)
        result.output += chunk.data();
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

class SetupTest : public testsupport::PlatformTest {
  protected:
    ~SetupTest() override { platform::setPlatformFamily(2); }

    // The machine hive as "reg export" writes it.
    std::string exportMachine() {
        const fs::path file = root() / "export.reg";
        const RunResult exported =
            run(quoted(REG_TOOL_PATH) + " export HKLM " + quoted(file) + " /y");
        EXPECT_EQ(exported.status, 0) << exported.output;
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(file);
        return text;
    }

    static std::optional<std::string> sharedLibrary(const char* value) {
        return setup::readString(HKEY_LOCAL_MACHINE, setup::kSharedLibrariesKey, value);
    }
};

TEST_F(SetupTest, InstallRecordsLibrariesDriverDeviceEntryAndHelpFile) {
    const setup::Outcome outcome = setup::install(kBuildLibraries);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.changed);

    EXPECT_EQ(sharedLibrary(setup::kTessvidValue), fs::canonical(TESSVID_LIBRARY_PATH).string());
    EXPECT_EQ(
        sharedLibrary(setup::kTurnixValue),
        fs::canonical(fs::path(TESSVID_LIBRARY_PATH).parent_path() / "libTurnix.so").string());
    EXPECT_EQ(setup::readString(HKEY_LOCAL_MACHINE, setup::kCompatibilityDriverKey,
                                setup::kDevicePathValue),
              std::string(glimmercam::kVideoDevicePath));
    // The driver's own installer registered the service and its parameter defaults.
    EXPECT_TRUE(setup::readString(HKEY_LOCAL_MACHINE,
                                  "System\\CurrentControlSet\\Services\\Tessvid", "ImagePath"));
    EXPECT_NE(setup::snapshotValue(HKEY_LOCAL_MACHINE, glimmercam::kParametersKeyNt, "Initialized"),
              "");

    // The help file lies where the program's string 121 points.
    const fs::path help =
        platform::hostPath("c:\\Program Files\\Orvo\\Camera Utility\\Lumiset.hlp");
    ASSERT_TRUE(fs::is_regular_file(help));
    const std::string text = setup::currentHelpFile();
    EXPECT_NE(text.find("Thumb wheel"), std::string::npos);
    EXPECT_NE(text.find("サムホイール"), std::string::npos);
    EXPECT_NE(text.find("White Balance"), std::string::npos);
}

TEST_F(SetupTest, RecordsTheThumbWheelLibraryOnlyWhenItLiesBesideTheCameraLibrary) {
    const fs::path libraries = root() / "opt" / "lib";
    fs::create_directories(libraries);
    std::ofstream(libraries / "libTessvid.so") << "stand-in";
    ASSERT_TRUE(setup::install(libraries).ok);
    EXPECT_EQ(sharedLibrary(setup::kTurnixValue), std::nullopt);

    std::ofstream(libraries / "libTurnix.so") << "stand-in";
    const setup::Outcome outcome = setup::install(libraries);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(sharedLibrary(setup::kTurnixValue), (libraries / "libTurnix.so").string());
    EXPECT_EQ(sharedLibrary(setup::kTessvidValue), (libraries / "libTessvid.so").string());
}

TEST_F(SetupTest, WithoutTheCameraLibraryNothingIsWritten) {
    const std::string before = setup::installedState();
    const setup::Outcome outcome = setup::install(root() / "empty");
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("libTessvid.so"), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.error.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(setup::installedState(), before);
}

TEST_F(SetupTest, SecondInstallChangesNothingAndKeepsARewrittenDevicePath) {
    ASSERT_TRUE(setup::install(kBuildLibraries).ok);
    // The program's Default command points the entry at the camera in its own form.
    const std::string rewritten = "\\\\.\\usb#vid_0f4c&pid_0a21#rewritten";
    ASSERT_TRUE(setup::writeString(HKEY_LOCAL_MACHINE, setup::kCompatibilityDriverKey,
                                   setup::kDevicePathValue, rewritten));
    const std::string before = setup::installedState();

    const setup::Outcome again = setup::install(kBuildLibraries);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(setup::installedState(), before);
    EXPECT_EQ(setup::readString(HKEY_LOCAL_MACHINE, setup::kCompatibilityDriverKey,
                                setup::kDevicePathValue),
              rewritten);
}

TEST_F(SetupTest, UninstallRemovesWhatInstallWroteInEitherPlatformFamily) {
    for (DWORD family : {2u, 1u}) {
        SCOPED_TRACE(family);
        platform::setPlatformFamily(family);
        // Someone else's entries next to ours stay.
        ASSERT_TRUE(setup::writeString(HKEY_LOCAL_MACHINE, setup::kSharedLibrariesKey, "Other.dll",
                                       "/opt/other.so"));
        const std::string empty = setup::installedState();
        ASSERT_TRUE(setup::install(kBuildLibraries).ok);
        ASSERT_NE(setup::installedState(), empty);

        const setup::Outcome removed = setup::uninstall();
        ASSERT_TRUE(removed.ok) << removed.error;
        EXPECT_TRUE(removed.changed);
        EXPECT_EQ(setup::installedState(), empty);
        EXPECT_FALSE(fs::exists(platform::hostPath("c:\\Program Files\\Orvo")));
        EXPECT_EQ(sharedLibrary("Other.dll"), "/opt/other.so");
        EXPECT_FALSE(setup::uninstall().changed) << "nothing left to remove";
        setup::deleteValue(HKEY_LOCAL_MACHINE, setup::kSharedLibrariesKey, "Other.dll");
    }
}

TEST_F(SetupTest, InstalledTheProgramRecordsTheLibrariesOfItsPrivateFolderUnderItsOwnName) {
    // An installed tree: bin/vistrel-setup, with the libraries in lib/vistrel (and a decoy
    // libTessvid.so in lib, where the build tree keeps it). The program is copied, since the
    // folder it judges by is that of the file it runs from.
    const fs::path prefix = root() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "lib" / "vistrel");
    fs::copy_file(SETUP_TOOL_PATH, prefix / "bin" / "vistrel-setup");
    std::ofstream(prefix / "lib" / "libTessvid.so") << "decoy";
    std::ofstream(prefix / "lib" / "vistrel" / "libTessvid.so") << "stand-in";

    const RunResult installed = run(quoted(prefix / "bin" / "vistrel-setup"));
    ASSERT_EQ(installed.status, 0) << installed.output;
    EXPECT_EQ(installed.output.rfind("vistrel-setup: installed into", 0), 0u) << installed.output;
    EXPECT_EQ(sharedLibrary(setup::kTessvidValue),
              fs::canonical(prefix / "lib" / "vistrel" / "libTessvid.so").string());
}

TEST_F(SetupTest, TheProgramIsIdempotentAndItsUninstallLeavesTheRegistryAsItWas) {
    const std::string fresh = exportMachine();
    const std::string setupTool = quoted(SETUP_TOOL_PATH);

    const RunResult first = run(setupTool);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("installed into"), std::string::npos) << first.output;
    const std::string installed = exportMachine();
    EXPECT_NE(installed, fresh);

    const RunResult second = run(setupTool);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("nothing changed"), std::string::npos) << second.output;
    EXPECT_EQ(exportMachine(), installed);

    const RunResult removed = run(setupTool + " --uninstall");
    ASSERT_EQ(removed.status, 0) << removed.output;
    EXPECT_EQ(exportMachine(), fresh);
    EXPECT_FALSE(fs::exists(platform::hostPath("c:\\Program Files")));

    const RunResult wrong = run(setupTool + " --frobnicate");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.output.find("--frobnicate"), std::string::npos) << wrong.output;
}

// A process that showed a window on the root and was killed, leaving its station files behind.
void killedWindowProcess() {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(STATION_HELPER_PATH), const_cast<char*>("Killed"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, STATION_HELPER_PATH, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char handle[32] = {};
    EXPECT_GT(::read(out[0], handle, sizeof handle - 1), 0); // its window is up
    ::close(out[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST_F(SetupTest, UninstallLeavesNothingThatTheProgramMadeInThePlatformRoot) {
    const std::string setupTool = quoted(SETUP_TOOL_PATH);
    ASSERT_EQ(run(setupTool).status, 0);
    // What the program makes as it runs: its user key (window position, stills switch), the
    // help viewer's place, the single-instance mutex's name, the station of a killed process.
    for (const char* key : {"Software\\Orvo Corporation\\Vistrel", platform::help::kViewerKey}) {
        setup::RegKey made;
        ASSERT_TRUE(made.create(HKEY_CURRENT_USER, key));
        const DWORD one = 1;
        ASSERT_EQ(RegSetValueExA(made.get(), "Made", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&one), sizeof one),
                  ERROR_SUCCESS);
    }
    const HANDLE mutex = CreateMutexA(nullptr, TRUE, "Lumiset");
    ASSERT_NE(mutex, nullptr);
    CloseHandle(mutex);
    killedWindowProcess();
    ASSERT_TRUE(fs::exists(root() / "station"));
    ASSERT_TRUE(fs::exists(root() / "objects"));

    const RunResult removed = run(setupTool + " --uninstall");
    ASSERT_EQ(removed.status, 0) << removed.output;
    std::string left;
    std::error_code failed;
    for (const auto& entry : fs::recursive_directory_iterator(root(), failed))
        left += entry.path().string() + "\n";
    EXPECT_EQ(left, "") << "the uninstall left these behind";
}

} // namespace
