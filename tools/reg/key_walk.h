// Walks over keys through the Reg* calls: their values, their subkeys, whole subtrees.
#pragma once

#include <string>
#include <vector>

#include "registry/hive_tree.h"
#include "win/registry.h"

namespace regtool {

// An open key, closed at the end of its scope.
class OpenKey {
  public:
    OpenKey(HKEY parent, const std::string& path, REGSAM access);
    // Opens the key, creating what is missing of its path.
    static OpenKey create(HKEY parent, const std::string& path, REGSAM access);
    OpenKey(OpenKey&& other) noexcept;
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    OpenKey& operator=(OpenKey&&) = delete;
    ~OpenKey();
    HKEY get() const { return key_; }

  private:
    OpenKey() = default;
    HKEY key_ = nullptr;
};

std::vector<platform::hive::Value> readValues(HKEY key);
std::vector<std::string> readSubkeyNames(HKEY key);

// The key's values and everything below it, as a tree node of the given name.
platform::hive::Key readTree(HKEY key, const std::string& name);

// Writes node's values into key, and its subkeys below key, creating them as needed.
void writeTree(HKEY key, const platform::hive::Key& node);

// Deletes path below parent with everything below it, deepest keys first.
LSTATUS deleteTree(HKEY parent, const std::string& path);

} // namespace regtool
