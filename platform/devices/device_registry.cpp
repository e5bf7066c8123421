#include "devices/device_registry.h"

#include <cctype>
#include <cstdio>

#include "devices/reg_key.h"

namespace platform::devices {
namespace {

std::vector<InterfaceEntry> interfacesUnder(const RegKey& classKey, const GUID& interfaceClass) {
    std::vector<InterfaceEntry> entries;
    for (DWORD index = 0;; ++index) {
        auto name = classKey.subkey(index);
        if (!name) {
            break;
        }
        RegKey key = RegKey::open(classKey.get(), *name);
        if (!key) {
            continue;
        }
        InterfaceEntry entry;
        entry.interfaceClass = interfaceClass;
        entry.path = key.string("SymbolicLink").value_or("");
        entry.deviceInstance = key.string("DeviceInstance").value_or("");
        entry.service = key.string("Service").value_or("");
        entry.present = key.dword("Present").value_or(0) == 1;
        // An interface without a path cannot be opened: it is not one the layer can offer.
        if (!entry.path.empty()) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

std::string guidKeyName(const GUID& g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

std::optional<GUID> parseGuid(const std::string& text) {
    // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') {
        return std::nullopt;
    }
    std::vector<int> nibbles;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int d = hexDigit(text[i]);
        if (d < 0) {
            return std::nullopt;
        }
        nibbles.push_back(d);
    }
    auto take = [&](std::size_t from, std::size_t count) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < count; ++i) {
            v = v << 4 | static_cast<std::uint32_t>(nibbles[from + i]);
        }
        return v;
    };
    GUID g{};
    g.Data1 = take(0, 8);
    g.Data2 = static_cast<std::uint16_t>(take(8, 4));
    g.Data3 = static_cast<std::uint16_t>(take(12, 4));
    for (std::size_t i = 0; i < 8; ++i) {
        g.Data4[i] = static_cast<std::uint8_t>(take(16 + 2 * i, 2));
    }
    return g;
}

std::vector<InterfaceEntry> interfacesOf(const GUID* interfaceClass) {
    RegKey classes = RegKey::open(HKEY_LOCAL_MACHINE, kDeviceClassesKey);
    if (!classes) {
        return {};
    }
    if (interfaceClass != nullptr) {
        RegKey classKey = RegKey::open(classes.get(), guidKeyName(*interfaceClass));
        return classKey ? interfacesUnder(classKey, *interfaceClass)
                        : std::vector<InterfaceEntry>{};
    }
    std::vector<InterfaceEntry> all;
    for (DWORD index = 0;; ++index) {
        auto name = classes.subkey(index);
        if (!name) {
            break;
        }
        auto guid = parseGuid(*name);
        RegKey classKey = RegKey::open(classes.get(), *name);
        if (!guid || !classKey) {
            continue;
        }
        auto entries = interfacesUnder(classKey, *guid);
        all.insert(all.end(), entries.begin(), entries.end());
    }
    return all;
}

std::optional<InterfaceEntry> findInterface(const std::string& devicePath) {
    for (auto& entry : interfacesOf(nullptr)) {
        if (sameDevicePath(entry.path, devicePath)) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<std::string> driverImagePath(const std::string& service) {
    if (service.empty()) {
        return std::nullopt;
    }
    RegKey key = RegKey::open(HKEY_LOCAL_MACHINE, std::string(kServicesKey) + "\\" + service);
    if (!key) {
        return std::nullopt;
    }
    return key.string("ImagePath");
}

bool isDevicePath(const std::string& path) {
    return path.size() > 4 && path[0] == '\\' && path[1] == '\\' &&
           (path[2] == '.' || path[2] == '?') && path[3] == '\\';
}

bool sameDevicePath(const std::string& a, const std::string& b) {
    if (!isDevicePath(a) || !isDevicePath(b) || a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 4; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace platform::devices
