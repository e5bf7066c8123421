// The program's help file and its icon picture for the desktop. The program opens the help
// file at a fixed place (its string 121 names the folder), wherever the program itself was
// installed; the picture goes beside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace setup {

inline constexpr const char* kHelpFileName = "Lumiset.hlp";
inline constexpr const char* kIconFileName = "lumiset.png";

// The folder of string 121, as the program reads it.
std::string helpFolder();

// The help text, English then Japanese, as the platform's help viewer shows it (plain UTF-8).
std::string_view helpText();

std::filesystem::path helpFilePath();
// The file's content now (empty when missing).
std::string currentHelpFile();
// Writes the file when its content differs; false with `error` set on failure.
bool writeHelpFile(std::string& error);
// Removes the file and the folders above it that are left empty, up to the drive.
bool removeHelpFile();

// The program's 32 x 32 icon as PNG, for desktop entries.
std::filesystem::path iconFilePath();
// Whether the file holds the icon now; writes it when not.
bool iconFileCurrent();
bool writeIconFile(std::string& error);

} // namespace setup
