#include "registry_tree.h"

#include <vector>

namespace setup {
namespace {

constexpr DWORD kNameSize = 256;

std::vector<std::string> subkeysOf(HKEY key) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[kNameSize] = {};
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, size);
    }
    return names;
}

std::string hexBytes(const std::vector<BYTE>& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (BYTE b : data) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// Every value of an open key, one line each: name, type and bytes.
std::string valuesOf(HKEY key) {
    std::string text;
    for (DWORD index = 0;; ++index) {
        char name[kNameSize] = {};
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        DWORD dataSize = 0;
        if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type, nullptr, &dataSize) !=
            ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(dataSize);
        nameSize = sizeof name;
        if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS)
            break;
        data.resize(dataSize);
        text += "  \"" + std::string(name, nameSize) + "\" " + std::to_string(type) + " " +
                hexBytes(data) + "\n";
    }
    return text;
}

void snapshotInto(HKEY root, const std::string& path, std::string& text) {
    RegKey key;
    if (!key.open(root, path, KEY_READ))
        return;
    text += "[" + path + "]\n" + valuesOf(key.get());
    for (const std::string& name : subkeysOf(key.get()))
        snapshotInto(root, path + "\\" + name, text);
}

enum class KeyState { Missing, Empty, InUse };

KeyState stateOf(HKEY root, const std::string& path) {
    RegKey key;
    if (!key.open(root, path, KEY_READ))
        return KeyState::Missing;
    DWORD nameSize = kNameSize;
    char name[kNameSize] = {};
    const bool empty = subkeysOf(key.get()).empty() &&
                       RegEnumValueA(key.get(), 0, name, &nameSize, nullptr, nullptr, nullptr,
                                     nullptr) == ERROR_NO_MORE_ITEMS;
    return empty ? KeyState::Empty : KeyState::InUse;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool removeKey(HKEY root, const std::string& path) {
    return RegDeleteKeyA(root, path.c_str()) == ERROR_SUCCESS;
}

} // namespace

RegKey::~RegKey() {
    if (key_ != nullptr)
        RegCloseKey(key_);
}

bool RegKey::open(HKEY root, const std::string& path, REGSAM access) {
    return RegOpenKeyExA(root, path.c_str(), 0, access, &key_) == ERROR_SUCCESS;
}

bool RegKey::create(HKEY root, const std::string& path) {
    return RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key_, nullptr) == ERROR_SUCCESS;
}

std::optional<std::string> readString(HKEY root, const std::string& path, const char* name) {
    RegKey key;
    if (!key.open(root, path, KEY_QUERY_VALUE))
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    std::string value(size, '\0');
    if (RegQueryValueExA(key.get(), name, nullptr, nullptr, reinterpret_cast<LPBYTE>(value.data()),
                         &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.resize(size);
    while (!value.empty() && value.back() == '\0')
        value.pop_back();
    return value;
}

bool writeString(HKEY root, const std::string& path, const char* name, const std::string& value) {
    RegKey key;
    return key.create(root, path) &&
           RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool deleteValue(HKEY root, const std::string& path, const char* name) {
    RegKey key;
    if (!key.open(root, path, KEY_ALL_ACCESS))
        return true;
    const LSTATUS status = RegDeleteValueA(key.get(), name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

std::string snapshotTree(HKEY root, const std::string& path) {
    std::string text;
    snapshotInto(root, path, text);
    return text;
}

std::string snapshotValue(HKEY root, const std::string& path, const char* name) {
    RegKey key;
    if (!key.open(root, path, KEY_QUERY_VALUE))
        return {};
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> data(size);
    RegQueryValueExA(key.get(), name, nullptr, &type, data.data(), &size);
    data.resize(size);
    return "[" + path + "] \"" + name + "\" " + std::to_string(type) + " " + hexBytes(data) + "\n";
}

bool deleteTree(HKEY root, const std::string& path) {
    {
        RegKey key;
        if (!key.open(root, path, KEY_READ))
            return true;
        // A key with subkeys cannot go, so the subkeys go first.
        for (const std::string& name : subkeysOf(key.get())) {
            if (!deleteTree(root, path + "\\" + name))
                return false;
        }
    }
    return removeKey(root, path);
}

void pruneEmptyKeys(HKEY root, std::string path) {
    for (; !path.empty(); path = parentOf(path)) {
        const KeyState state = stateOf(root, path);
        if (state == KeyState::InUse || (state == KeyState::Empty && !removeKey(root, path)))
            return;
    }
}

} // namespace setup
