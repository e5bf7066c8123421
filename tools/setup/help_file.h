// The program's help file. The program opens it at a fixed place (its string 121 names the
// folder), wherever the program itself was installed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace setup {

inline constexpr const char* kHelpFolder = "c:\\Program Files\\Orvo\\Camera Utility\\";
inline constexpr const char* kHelpFileName = "Lumiset.hlp";

// The help text, English then Japanese, as the platform's help viewer shows it (plain UTF-8).
std::string_view helpText();

std::filesystem::path helpFilePath();
// The file's content now (empty when missing).
std::string currentHelpFile();
// Writes the file when its content differs; false with `error` set on failure.
bool writeHelpFile(std::string& error);
// Removes the file and the folders above it that are left empty, up to the drive.
bool removeHelpFile();

} // namespace setup
