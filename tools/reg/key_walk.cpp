#include "key_walk.h"

#include <utility>

#include "failure.h"

namespace regtool {
namespace {

constexpr DWORD kMaxValueName = 16384;
constexpr DWORD kMaxKeyName = 256;

} // namespace

OpenKey::OpenKey(HKEY parent, const std::string& path, REGSAM access) {
    check(RegOpenKeyExA(parent, path.c_str(), 0, access, &key_));
}

OpenKey OpenKey::create(HKEY parent, const std::string& path, REGSAM access) {
    OpenKey key;
    check(RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                          nullptr, &key.key_, nullptr));
    return key;
}

OpenKey::OpenKey(OpenKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}

OpenKey::~OpenKey() {
    if (key_ != nullptr) {
        RegCloseKey(key_);
    }
}

std::vector<platform::hive::Value> readValues(HKEY key) {
    std::vector<platform::hive::Value> values;
    std::string name(kMaxValueName, '\0');
    for (DWORD index = 0;;) {
        DWORD nameSize = kMaxValueName;
        DWORD type = 0;
        DWORD size = 0;
        LSTATUS status =
            RegEnumValueA(key, index, name.data(), &nameSize, nullptr, &type, nullptr, &size);
        if (status == ERROR_NO_MORE_ITEMS) {
            return values;
        }
        check(status);
        std::string data(size, '\0');
        nameSize = kMaxValueName;
        status = RegEnumValueA(key, index, name.data(), &nameSize, nullptr, &type,
                               reinterpret_cast<LPBYTE>(data.data()), &size);
        if (status == ERROR_MORE_DATA) {
            continue; // another process made it longer meanwhile: ask again
        }
        check(status);
        data.resize(size);
        values.push_back({name.substr(0, nameSize), type, std::move(data)});
        ++index;
    }
}

std::vector<std::string> readSubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[kMaxKeyName];
    for (DWORD index = 0;; ++index) {
        DWORD size = kMaxKeyName;
        const LSTATUS status =
            RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            return names;
        }
        check(status);
        names.emplace_back(name, size);
    }
}

platform::hive::Key readTree(HKEY key, const std::string& name) {
    platform::hive::Key node(name);
    for (auto& value : readValues(key)) {
        node.setValue(value.name, value.type, std::move(value.data));
    }
    for (const auto& subName : readSubkeyNames(key)) {
        OpenKey sub(key, subName, KEY_READ);
        node.addSubkey(subName) = readTree(sub.get(), subName);
    }
    return node;
}

void writeTree(HKEY key, const platform::hive::Key& node) {
    for (const auto& value : node.values()) {
        check(RegSetValueExA(key, value.name.c_str(), 0, value.type,
                             reinterpret_cast<const BYTE*>(value.data.data()),
                             static_cast<DWORD>(value.data.size())));
    }
    for (const auto& sub : node.subkeys()) {
        auto child = OpenKey::create(key, sub->name(), KEY_ALL_ACCESS);
        writeTree(child.get(), *sub);
    }
}

LSTATUS deleteTree(HKEY parent, const std::string& path) {
    HKEY key = nullptr;
    if (LSTATUS status = RegOpenKeyExA(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key);
        status != ERROR_SUCCESS) {
        return status;
    }
    LSTATUS status = ERROR_SUCCESS;
    char name[kMaxKeyName];
    while (status == ERROR_SUCCESS) {
        DWORD size = kMaxKeyName;
        status = RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_SUCCESS) {
            status = deleteTree(key, name);
        }
    }
    RegCloseKey(key);
    if (status != ERROR_NO_MORE_ITEMS) {
        return status;
    }
    return RegDeleteKeyA(parent, path.c_str());
}

} // namespace regtool
