// The few registry operations the media runtime needs, on paths below a root key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/registry.h"

namespace platform::media {

// A string value (REG_SZ or REG_EXPAND_SZ, without its terminator); null `name`: the default.
std::optional<std::string> readRegString(HKEY root, const std::string& key, const char* name);
struct RegValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};
std::optional<RegValue> readRegValue(HKEY root, const std::string& key, const char* name);
std::optional<DWORD> readRegDword(HKEY root, const std::string& key, const char* name);
bool regKeyExists(HKEY root, const std::string& key);
// The names of a key's subkeys; empty when the key is missing.
std::vector<std::string> regSubkeys(HKEY root, const std::string& key);
// Creates the key as needed and writes the string; null `name`: the default value.
bool writeRegString(HKEY root, const std::string& key, const char* name, const std::string& value);
// Deletes a key with everything below it; true when it is gone.
bool deleteRegTree(HKEY root, const std::string& key);

} // namespace platform::media
