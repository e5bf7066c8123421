// The program's help file: "Lumiset.hlp" in the folder of string 121, a fixed place whatever
// folder the program runs from. The Help button and F1 both open it, and the installer writes it
// there (tools/setup).
#pragma once

#include <string>

inline constexpr const char* kHelpFileName = "Lumiset.hlp";

// The help file's path as the program names it (the folder of string 121, then the file name).
std::string HelpFilePath();
