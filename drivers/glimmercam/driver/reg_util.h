// A key of HKEY_LOCAL_MACHINE held open for one operation of the driver or its installer.
#pragma once

#include <optional>
#include <string>

#include "win/registry.h"

namespace glimmercam {

class OpenKey {
  public:
    // Opens the key, or creates it with its parents when `create` is set.
    OpenKey(const std::string& path, REGSAM access, bool create = false);
    ~OpenKey();
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    explicit operator bool() const { return key_ != nullptr; }

    std::optional<DWORD> dword(const char* name) const;
    // A REG_SZ value, without its terminator.
    std::optional<std::string> string(const char* name) const;
    bool exists(const char* name) const;
    bool setDword(const char* name, DWORD value);
    bool setString(const char* name, const std::string& value);

  private:
    HKEY key_ = nullptr;
};

} // namespace glimmercam
