/*
 * Finds the camera with SetupAPI, then opens it: it builds a set of present interfaces of one
 * class, enumerates the interface at an index, reads its variable-length detail record for the
 * device path, and opens that path for shared read and write. TsDeviceInfoSet owns the set handle
 * and destroys it in its destructor. TsDeviceInterface borrows the set and owns the detail buffer,
 * so the path is valid only while both live. TS_IsCameraAvailable uses this to open the first
 * camera briefly and ask its power status.
 */
#include "discovery.h"

#include <new>

#include "open_handles.h"
#include "registers.h"
#include "tessvid.h"

// On failure the set handle is INVALID_HANDLE_VALUE, which is what valid() tests.
TsDeviceInfoSet::TsDeviceInfoSet(const GUID& interfaceClass)
    : set_(SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr,
                                DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)),
      interfaceClass_(interfaceClass) {}

TsDeviceInfoSet::~TsDeviceInfoSet() {
    release();
}

void TsDeviceInfoSet::release() {
    if (valid()) {
        SetupDiDestroyDeviceInfoList(set_);
        set_ = INVALID_HANDLE_VALUE;
    }
}

TsDeviceInterface::TsDeviceInterface(TsDeviceInfoSet& set) : set_(set), data_{} {
    data_.cbSize = sizeof data_;
}

DWORD TsDeviceInterface::enumerate(DWORD index) {
    if (!SetupDiEnumDeviceInterfaces(set_.get(), nullptr, &set_.interfaceClass(), index, &data_)) {
        return GetLastError();
    }
    return 0;
}

DWORD TsDeviceInterface::readDetail() {
    DWORD required = 0;
    // The sizing call must fail with ERROR_INSUFFICIENT_BUFFER; a success or any other error ends
    // here, with ERROR_INVALID_PARAMETER when no error number was set.
    if (SetupDiGetDeviceInterfaceDetailA(set_.get(), &data_, nullptr, 0, &required, nullptr) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        const DWORD error = GetLastError();
        return error != 0 ? error : ERROR_INVALID_PARAMETER;
    }
    detail_.reset(new (std::nothrow) std::uint8_t[required]);
    if (!detail_) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(detail_.get());
    // cbSize takes the fixed header size, not the allocated size, as SetupAPI requires.
    detail->cbSize = kDeviceInterfaceDetailFixedSize;
    if (!SetupDiGetDeviceInterfaceDetailA(set_.get(), &data_, detail, required, nullptr, nullptr)) {
        const DWORD error = GetLastError();
        // Dropping the buffer makes devicePath answer null after a failed read.
        release();
        return error;
    }
    return 0;
}

const char* TsDeviceInterface::devicePath() const {
    // The path follows the leading DWORD cbSize field of the detail record.
    return detail_ ? reinterpret_cast<const char*>(detail_.get() + sizeof(DWORD)) : nullptr;
}

// The error starts as ERROR_INVALID_PARAMETER and is 0 after a successful open. The set is
// destroyed on return, after CreateFileA has used the path.
HANDLE TsOpenDevice(const GUID& interfaceClass, DWORD index, DWORD* error) {
    *error = ERROR_INVALID_PARAMETER;
    TsDeviceInfoSet set(interfaceClass);
    if (!set.valid()) {
        *error = GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    TsDeviceInterface device(set);
    if ((*error = device.enumerate(index)) != 0) {
        return INVALID_HANDLE_VALUE;
    }
    if ((*error = device.readDetail()) != 0) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = CreateFileA(device.devicePath(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
    }
    return handle;
}

TESSVID_API BOOLEAN TS_IsCameraAvailable() {
    // The record is declared before the scope object, so the scope ends before the record is
    // freed; while it lasts the temporary record is known and its request passes the handle check.
    auto record = std::unique_ptr<TsCamera>(new (std::nothrow) TsCamera{});
    if (!record) {
        return 0;
    }
    record->size = tessvid::kRecordSize;
    DWORD error = 0;
    HANDLE device = TsOpenDevice(kTsCameraInterfaceClass, 0, &error);
    if (device == INVALID_HANDLE_VALUE) {
        return 0;
    }
    record->device = HandleToULong(device);
    record->worker = 0;
    record->event = 0;
    const tessvid::OpenHandleScope known(record.get());
    const DWORD power = tessvid::powerStatus(record.get());
    CloseHandle(device);
    // Available only when the power status reads 0; the device is closed in every case once
    // opened.
    return power == 0 ? 1 : 0;
}
