// The full paths of the program's libraries under the maker's shared-library key, where the
// program looks them up by the value names "Tessvid.dll" and "Turnix.dll".
#pragma once

#include <filesystem>
#include <string>

namespace setup {

inline constexpr const char* kSharedLibrariesKey =
    "Software\\Orvo Corporation\\Shared Info\\Shared DLLs";
inline constexpr const char* kTessvidValue = "Tessvid.dll";
inline constexpr const char* kTurnixValue = "Turnix.dll";
inline constexpr const char* kTessvidFile = "libTessvid.so";
inline constexpr const char* kTurnixFile = "libTurnix.so";

// Records libTessvid.so of `libraryDir` (required) and libTurnix.so (only when it lies there).
// False with `error` set when libTessvid.so is missing or a write failed.
bool recordLibraries(const std::filesystem::path& libraryDir, std::string& error);
bool removeLibraries();

} // namespace setup
