// Installing the program into the platform root, and removing it again. Both are idempotent
// and say whether they changed anything.
#pragma once

#include <filesystem>
#include <string>

namespace setup {

struct Outcome {
    bool ok = true;
    bool changed = false;
    std::string error; // one line, when not ok
};

// Records the libraries of `libraryDir`, registers the camera driver, its device interfaces
// and the media classes (with the driver's parameter defaults), writes the compatibility
// driver's device entry and the help file.
Outcome install(const std::filesystem::path& libraryDir);
// Removes all of that, the keys and folders it leaves empty, and what the program made as it
// ran (see program_state.h).
Outcome uninstall();

// The text of everything the installation owns: registry keys and values, and the help file.
// Equal before and after a run that changed nothing.
std::string installedState();

// Where the build or the installation keeps the libraries: "lib/vistrel" beside the folder of
// the running program when it holds libTessvid.so (installed), otherwise "lib" (the build tree).
std::filesystem::path defaultLibraryDirectory();

} // namespace setup
