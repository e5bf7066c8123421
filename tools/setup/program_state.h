// What the program and the platform under it make in the platform root as they run, beside
// what the installer writes: the program's user key (window positions, the stills switch), the
// help viewer's place, and the run-time files (the window station, named-object locks, the
// camera's control folder), the hives and folders that are left empty. Uninstalling removes it
// all. Run-time files are removed only while no process runs on the root.
#pragma once

#include <string>

namespace setup {

// A printable account of what is there now (empty when nothing is).
std::string programState();

// Removes it; false with `error` set when something could not be removed.
bool removeProgramState(std::string& error);

} // namespace setup
