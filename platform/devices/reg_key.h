// A registry key open for the length of one operation, and typed reads of its values.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "win/registry.h"

namespace platform::devices {

class RegKey {
  public:
    RegKey() = default;
    ~RegKey() { reset(); }
    RegKey(RegKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
    RegKey& operator=(RegKey&& other) noexcept {
        if (this != &other) {
            reset();
            key_ = std::exchange(other.key_, nullptr);
        }
        return *this;
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    static RegKey open(HKEY parent, const std::string& path, REGSAM access = KEY_READ);
    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

    // The name of the subkey at an index, or nothing past the last one.
    std::optional<std::string> subkey(DWORD index) const;
    std::optional<std::string> string(const char* name) const;
    std::optional<DWORD> dword(const char* name) const;

  private:
    void reset();
    HKEY key_ = nullptr;
};

} // namespace platform::devices
