// Registry helpers of the installer: reading and writing single values, a printable copy of a
// subtree (to tell whether a run changed anything), and removal of subtrees and of keys that
// were left empty.
#pragma once

#include <optional>
#include <string>

#include "win/registry.h"

namespace setup {

// An open key, closed when the object goes.
class RegKey {
  public:
    RegKey() = default;
    ~RegKey();
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Opens an existing key; false when it is missing.
    bool open(HKEY root, const std::string& path, REGSAM access);
    // Opens the key, creating it (and what lies above it) when missing.
    bool create(HKEY root, const std::string& path);
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

std::optional<std::string> readString(HKEY root, const std::string& path, const char* name);
// Writes a REG_SZ with its terminator.
bool writeString(HKEY root, const std::string& path, const char* name, const std::string& value);
// True when the value is gone afterwards (also when it never was there).
bool deleteValue(HKEY root, const std::string& path, const char* name);

// The key and everything below it as text (empty when the key is missing).
std::string snapshotTree(HKEY root, const std::string& path);
// One value as text (empty when missing).
std::string snapshotValue(HKEY root, const std::string& path, const char* name);

// Removes the key with everything below it; true when it is gone afterwards.
bool deleteTree(HKEY root, const std::string& path);
// Removes `path` and then each key above it while it holds neither values nor subkeys (a
// missing key is passed over).
void pruneEmptyKeys(HKEY root, std::string path);

} // namespace setup
