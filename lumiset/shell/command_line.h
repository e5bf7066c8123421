// The program's command line. The dialog takes no arguments; --help and --version answer on
// standard output and end the program before it touches the platform (no platform root, no
// display, no camera, no single-instance mutex), so they work anywhere and at once.
#pragma once

#include <iosfwd>
#include <optional>

// The exit status when the command line asks for an answer instead of the dialog (0 for --help
// and --version, 2 with usage on `err` for anything else), or none when the dialog should run.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
