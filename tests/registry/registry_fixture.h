// What the registry tests share: a fixture on a fresh root and an owned key handle.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "support/fresh_root.h"
#include "win/registry.h"

namespace regtest {

class OwnedKey {
  public:
    OwnedKey() = default;
    explicit OwnedKey(HKEY key) : key_(key) {}
    OwnedKey(OwnedKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
    OwnedKey& operator=(OwnedKey&& other) noexcept {
        std::swap(key_, other.key_);
        return *this;
    }
    ~OwnedKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    HKEY get() const { return key_; }
    HKEY* out() { return &key_; }

  private:
    HKEY key_ = nullptr;
};

class RegistryTest : public testsupport::PlatformTest {
  protected:
    // Creates (or opens) a key; the test fails when that does not work.
    static OwnedKey create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS);
    static OwnedKey open(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS);
    static void set(HKEY key, const char* name, DWORD type, const std::string& bytes);
    static std::string dword(DWORD value) {
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // The value's type and bytes, or the error.
    static LSTATUS get(HKEY key, const char* name, DWORD& type, std::string& bytes);
    std::filesystem::path machineHive() const { return root() / "machine.hive"; }
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);

} // namespace regtest
