// setup: installs the camera utility into the platform root (VISTREL_ROOT), or removes it with
// --uninstall. Running it again changes nothing and says so.
#include <iostream>
#include <string>

#include "installation.h"
#include "platform/root.h"

namespace {

constexpr const char* kUsage = "usage: setup [--uninstall]\n";

int report(const setup::Outcome& outcome, const char* done, const char* unchanged) {
    const std::string root = platform::rootDirectory().string();
    if (!outcome.ok) {
        std::cerr << "setup: " << outcome.error << '\n';
        return 1;
    }
    std::cout << "setup: " << (outcome.changed ? done : unchanged) << ' ' << root << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string option = argc > 1 ? argv[1] : "";
    if (argc > 2 || (!option.empty() && option != "--uninstall" && option != "--help")) {
        std::cerr << "setup: unknown argument \"" << (argc > 2 ? argv[2] : option) << "\"; "
                  << kUsage;
        return 2;
    }
    if (option == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (option == "--uninstall")
        return report(setup::uninstall(), "removed the installation from",
                      "nothing changed: nothing of the installation is in");
    return report(setup::install(setup::defaultLibraryDirectory()), "installed into",
                  "nothing changed: already installed in");
}
