#include "devices/reg_key.h"

#include <vector>

namespace platform::devices {

RegKey RegKey::open(HKEY parent, const std::string& path, REGSAM access) {
    RegKey key;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(parent, path.c_str(), 0, access, &opened) == ERROR_SUCCESS) {
        key.key_ = opened;
    }
    return key;
}

void RegKey::reset() {
    if (key_ != nullptr) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
}

std::optional<std::string> RegKey::subkey(DWORD index) const {
    char name[256];
    DWORD size = sizeof name;
    if (RegEnumKeyExA(key_, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(name, size);
}

std::optional<std::string> RegKey::string(const char* name) const {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string text(data.data(), size);
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

std::optional<DWORD> RegKey::dword(const char* name) const {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

} // namespace platform::devices
