/*
 * Owns one key under HKEY_LOCAL_MACHINE: the constructor opens or creates it, the destructor
 * closes it, and the getters and setters act on that handle. A failed open leaves the handle null,
 * which callers test before use.
 */
#include "driver/reg_util.h"

#include <cstring>

namespace glimmercam {

OpenKey::OpenKey(const std::string& path, REGSAM access, bool create) {
    HKEY key = nullptr;
    const LSTATUS status =
        create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr)
               : RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key);
    // On failure key_ stays null, so the object tests false.
    if (status == ERROR_SUCCESS) {
        key_ = key;
    }
}

OpenKey::~OpenKey() {
    if (key_ != nullptr) {
        RegCloseKey(key_);
    }
}

std::optional<DWORD> OpenKey::dword(const char* name) const {
    DWORD type = 0;
    DWORD value = 0;
    // Only a four-byte REG_DWORD counts; any other type or size yields nullopt.
    DWORD size = sizeof value;
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> OpenKey::string(const char* name) const {
    DWORD type = 0;
    char text[1024];
    // A value longer than this buffer makes the query fail, giving nullopt.
    DWORD size = sizeof text;
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // The text is cut at the first NUL in the bytes read, which drops the stored terminator.
    return std::string(text, ::strnlen(text, size));
}

bool OpenKey::exists(const char* name) const {
    return RegQueryValueExA(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool OpenKey::setDword(const char* name, DWORD value) {
    return RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value) == ERROR_SUCCESS;
}

bool OpenKey::setString(const char* name, const std::string& value) {
    // The size counts the terminator.
    return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

} // namespace glimmercam
