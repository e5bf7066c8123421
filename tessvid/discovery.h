// Finding and opening the camera's device by its interface class.
#pragma once

#include <memory>

#include "camera.h"

// The device information set of one lookup, destroyed on every path out.
class TsDeviceInfoSet {
  public:
    explicit TsDeviceInfoSet(const GUID& interfaceClass);
    ~TsDeviceInfoSet();
    TsDeviceInfoSet(const TsDeviceInfoSet&) = delete;
    TsDeviceInfoSet& operator=(const TsDeviceInfoSet&) = delete;

    bool valid() const { return set_ != INVALID_HANDLE_VALUE; }
    HDEVINFO get() const { return set_; }
    const GUID& interfaceClass() const { return interfaceClass_; }
    void release();

  private:
    HDEVINFO set_;
    GUID interfaceClass_;
};

// One interface of the set and its variable-length detail record.
class TsDeviceInterface {
  public:
    explicit TsDeviceInterface(TsDeviceInfoSet& set);

    // Each step answers 0 or the platform's error number.
    DWORD enumerate(DWORD index);
    DWORD readDetail();
    // The device path, or null before the detail was read.
    const char* devicePath() const;
    void release() { detail_.reset(); }

  private:
    TsDeviceInfoSet& set_;
    SP_DEVICE_INTERFACE_DATA data_;
    std::unique_ptr<std::uint8_t[]> detail_;
};

HANDLE TsOpenDevice(const GUID& interfaceClass, DWORD index, DWORD* error);
