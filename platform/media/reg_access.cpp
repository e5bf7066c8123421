/*
 * Reads, lists, writes and deletes registry values and keys by path below a root key, using the
 * ANSI registry API. The private Key class opens or creates one key for the length of a call and
 * closes it when the scope ends. Each function therefore opens its key again and keeps no handle
 * between calls. Failures come back as an empty optional, an empty list or false, not as status
 * codes.
 */
#include "media/reg_access.h"

namespace platform::media {
namespace {

class Key {
  public:
    Key(HKEY root, const std::string& path, REGSAM access, bool create = false) {
        if (create) {
            if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                nullptr, &key_, nullptr) != ERROR_SUCCESS) {
                // A failed create leaves the key null, which operator bool then reports.
                key_ = nullptr;
            }
        } else if (RegOpenKeyExA(root, path.c_str(), 0, access, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~Key() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    // Copying is deleted so the destructor closes each handle once.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

} // namespace

std::optional<std::string> readRegString(HKEY root, const std::string& key, const char* name) {
    Key k(root, key, KEY_QUERY_VALUE);
    if (!k) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for the type and the size in bytes, so the buffer can be sized
    // before the data is read.
    if (RegQueryValueExA(k.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::string value(size, '\0');
    if (size != 0 &&
        RegQueryValueExA(k.get(), name, nullptr, &type, reinterpret_cast<LPBYTE>(value.data()),
                         &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The second query can report fewer bytes than the first, so the string is cut to what was
    // read.
    value.resize(size);
    // Stored strings usually include their terminator, and may hold more than one zero at the end;
    // every trailing zero is dropped.
    while (!value.empty() && value.back() == '\0') {
        value.pop_back();
    }
    return value;
}

std::optional<RegValue> readRegValue(HKEY root, const std::string& key, const char* name) {
    Key k(root, key, KEY_QUERY_VALUE);
    RegValue value;
    DWORD size = 0;
    if (!k ||
        RegQueryValueExA(k.get(), name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.data.resize(size);
    if (size != 0 && RegQueryValueExA(k.get(), name, nullptr, &value.type, value.data.data(),
                                      &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.data.resize(size);
    return value;
}

std::optional<DWORD> readRegDword(HKEY root, const std::string& key, const char* name) {
    Key k(root, key, KEY_QUERY_VALUE);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!k ||
        RegQueryValueExA(k.get(), name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

bool regKeyExists(HKEY root, const std::string& key) {
    return static_cast<bool>(Key(root, key, KEY_QUERY_VALUE));
}

std::vector<std::string> regSubkeys(HKEY root, const std::string& key) {
    std::vector<std::string> names;
    Key k(root, key, KEY_ENUMERATE_SUB_KEYS);
    if (!k) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        // A registry key name has at most 255 characters, so 256 bytes hold any name with its
        // terminator; size comes back without the terminator.
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(k.get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            // Enumeration ends at the first failure, normally ERROR_NO_MORE_ITEMS after the last
            // subkey.
            break;
        }
        names.emplace_back(name, size);
    }
    return names;
}

bool writeRegString(HKEY root, const std::string& key, const char* name, const std::string& value) {
    Key k(root, key, KEY_ALL_ACCESS, true);
    return k &&
           RegSetValueExA(k.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool deleteRegTree(HKEY root, const std::string& key) {
    // Subkeys are deleted depth first, because RegDeleteKeyA does not remove a key that still has
    // subkeys.
    for (const auto& child : regSubkeys(root, key)) {
        if (!deleteRegTree(root, key + "\\" + child)) {
            return false;
        }
    }
    const LSTATUS status = RegDeleteKeyA(root, key.c_str());
    // A key that is already missing counts as deleted, so a second delete still succeeds.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

} // namespace platform::media
