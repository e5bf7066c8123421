// setup: installs the camera utility into the platform root (VISTREL_ROOT), or removes it with
// --uninstall. Running it again changes nothing and says so. Installed, it is vistrel-setup and
// names itself so in its messages.
#include <filesystem>
#include <iostream>
#include <string>

#include "installation.h"
#include "platform/root.h"

namespace {

std::string g_name = "setup";

int report(const setup::Outcome& outcome, const char* done, const char* unchanged) {
    const std::string root = platform::rootDirectory().string();
    if (!outcome.ok) {
        std::cerr << g_name << ": " << outcome.error << '\n';
        return 1;
    }
    std::cout << g_name << ": " << (outcome.changed ? done : unchanged) << ' ' << root << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 0 && argv[0] != nullptr && *argv[0] != '\0')
        g_name = std::filesystem::path(argv[0]).filename().string();
    const std::string usage = "usage: " + g_name + " [--uninstall]\n";
    const std::string option = argc > 1 ? argv[1] : "";
    if (argc > 2 || (!option.empty() && option != "--uninstall" && option != "--help")) {
        std::cerr << g_name << ": unknown argument \"" << (argc > 2 ? argv[2] : option) << "\"; "
                  << usage;
        return 2;
    }
    if (option == "--help") {
        std::cout << usage;
        return 0;
    }
    if (option == "--uninstall")
        return report(setup::uninstall(), "removed the installation from",
                      "nothing changed: nothing of the installation is in");
    return report(setup::install(setup::defaultLibraryDirectory()), "installed into",
                  "nothing changed: already installed in");
}
