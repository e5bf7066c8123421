// The first start of the installed program by a user registers it in that user's platform root,
// as the build tree's scripts do by running setup. The program counts as installed when its
// private libraries lie in lib/vistrel beside its bin folder; registering is due while the
// registry does not name that folder's libTessvid.so (a first start, a registration removed
// with "vistrel-setup --uninstall", or an installation moved elsewhere) or while the help file
// that F1 and the Help button open is missing.
#pragma once

#include <filesystem>
#include <string>

// The private library folder of the program installed at `program` (its full path), or an
// empty path when it runs from elsewhere (a build tree).
std::filesystem::path InstalledLibraryFolder(const std::filesystem::path& program);

// Runs the installer beside the program when registering is due. Silent on success; on failure
// the installer's message and one line of ours go to standard error, and false is returned
// (the program still starts, and says itself what it lacks).
bool RegisterOnFirstStart();
