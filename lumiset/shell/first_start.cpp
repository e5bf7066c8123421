#include "shell/first_start.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/drive_paths.h"
#include "resources/resource_ids.h"
#include "shell/camera_library.h"
#include "shell/help_path.h"

extern char** environ;

namespace {

constexpr const char* kInstaller = "vistrel-setup";

bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code failed;
    return std::filesystem::equivalent(a, b, failed) && !failed;
}

// Runs the installer with its report of success sent to /dev/null; its errors stay on stderr.
bool runInstaller(const std::filesystem::path& installer) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string path = installer.string();
    char* const argv[] = {const_cast<char*>(kInstaller), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::cerr << "lumiset: cannot run " << path << ": " << std::strerror(spawned) << '\n';
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::filesystem::path InstalledLibraryFolder(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path().parent_path() / "lib" / "vistrel";
    std::error_code failed;
    return std::filesystem::exists(folder / "libTessvid.so", failed) ? folder
                                                                     : std::filesystem::path();
}

bool RegisterOnFirstStart() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    const std::filesystem::path folder =
        failed ? std::filesystem::path() : InstalledLibraryFolder(program);
    if (folder.empty())
        return true;
    char recorded[kLibraryPathSize] = {};
    // The help file counts too: F1 and the Help button open it where the installer writes it.
    if (FindLibraryPath(IDS_TESSVID_DLL, recorded) &&
        samePath(recorded, folder / "libTessvid.so") &&
        std::filesystem::exists(platform::hostPath(HelpFilePath()), failed))
        return true;
    const std::filesystem::path installer = program.parent_path() / kInstaller;
    if (runInstaller(installer))
        return true;
    std::cerr << "lumiset: registering the program in the platform root failed (see above); run "
              << installer.string() << " to try again\n";
    return false;
}
