// The device installation service's view of device interfaces: a set of the interfaces of a
// class, its enumeration, and each interface's device path.
#include <cstddef>
#include <cstring>
#include <vector>

#include "devices/device_registry.h"
#include "kernel/handles.h"
#include "win/devices.h"

namespace platform::devices {
namespace {

class DeviceInfoSet final : public KernelObject {
  public:
    explicit DeviceInfoSet(std::vector<InterfaceEntry> entries) : entries_(std::move(entries)) {}
    const std::vector<InterfaceEntry>& entries() const { return entries_; }

  private:
    const std::vector<InterfaceEntry> entries_;
};

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The interface data record carries the position of its interface in the set.
const InterfaceEntry* entryOf(const DeviceInfoSet& set, const SP_DEVICE_INTERFACE_DATA& data) {
    const std::size_t position = data.Reserved;
    return position >= 1 && position <= set.entries().size() ? &set.entries()[position - 1]
                                                             : nullptr;
}

} // namespace
} // namespace platform::devices

extern "C" {

PLATFORM_API HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR, HWND, DWORD flags) {
    using namespace platform::devices;
    // Only sets of device interfaces are kept here.
    const bool all = (flags & DIGCF_ALLCLASSES) != 0;
    if ((flags & DIGCF_DEVICEINTERFACE) == 0 || (classGuid == nullptr && !all)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto entries = interfacesOf(all ? nullptr : classGuid);
    if ((flags & DIGCF_PRESENT) != 0) {
        std::erase_if(entries, [](const InterfaceEntry& e) { return !e.present; });
    }
    SetLastError(ERROR_SUCCESS);
    return platform::handles().insert(std::make_shared<DeviceInfoSet>(std::move(entries)));
}

PLATFORM_API BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA,
                                              const GUID* interfaceClass, DWORD index,
                                              PSP_DEVICE_INTERFACE_DATA interfaceData) {
    using namespace platform::devices;
    auto infoSet = platform::lookup<DeviceInfoSet>(set);
    if (!infoSet) {
        return FALSE;
    }
    if (interfaceClass == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (interfaceData == nullptr || interfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        return fail(ERROR_INVALID_USER_BUFFER);
    }
    const auto& entries = infoSet->entries();
    DWORD seen = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!(entries[i].interfaceClass == *interfaceClass)) {
            continue;
        }
        if (seen++ == index) {
            interfaceData->InterfaceClassGuid = entries[i].interfaceClass;
            interfaceData->Flags = entries[i].present ? SPINT_ACTIVE : 0;
            interfaceData->Reserved = static_cast<std::uint32_t>(i + 1);
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
    }
    return fail(ERROR_NO_MORE_ITEMS);
}

PLATFORM_API BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set,
                                                   PSP_DEVICE_INTERFACE_DATA interfaceData,
                                                   PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail,
                                                   DWORD detailSize, LPDWORD requiredSize,
                                                   PSP_DEVINFO_DATA deviceInfo) {
    using namespace platform::devices;
    auto infoSet = platform::lookup<DeviceInfoSet>(set);
    if (!infoSet) {
        return FALSE;
    }
    if (interfaceData == nullptr || interfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        return fail(ERROR_INVALID_USER_BUFFER);
    }
    const InterfaceEntry* entry = entryOf(*infoSet, *interfaceData);
    if (entry == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    constexpr DWORD kPathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    const DWORD needed = kPathOffset + static_cast<DWORD>(entry->path.size()) + 1;
    // The size field is checked against the record's fixed part, not against the buffer.
    if (detail == nullptr ? detailSize != 0
                          : detailSize < kDeviceInterfaceDetailFixedSize ||
                                detail->cbSize != kDeviceInterfaceDetailFixedSize) {
        return fail(ERROR_INVALID_USER_BUFFER);
    }
    if (deviceInfo != nullptr && deviceInfo->cbSize != sizeof(SP_DEVINFO_DATA)) {
        return fail(ERROR_INVALID_USER_BUFFER);
    }
    if (requiredSize != nullptr) {
        *requiredSize = needed;
    }
    if (detail == nullptr || detailSize < needed) {
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(reinterpret_cast<char*>(detail) + kPathOffset, entry->path.c_str(),
                entry->path.size() + 1);
    if (deviceInfo != nullptr) {
        deviceInfo->ClassGuid = entry->interfaceClass;
        deviceInfo->DevInst = interfaceData->Reserved;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

PLATFORM_API BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set) {
    using namespace platform::devices;
    if (!platform::handles().getAs<DeviceInfoSet>(set)) {
        return fail(ERROR_INVALID_HANDLE);
    }
    platform::handles().remove(set);
    return TRUE;
}
}
