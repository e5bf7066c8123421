// The capture sink filter: one input pin that takes a video capture stream and discards it.
// It is what a capture pin is connected to when nothing else records the stream. Its module,
// libcapturesink.so, is an in-process COM server.
#pragma once

#include <cstdint>
#include <string>

#include "win/com.h"

namespace capturesink {

#define CAPTURESINK_API __attribute__((visibility("default")))

// {D81F4A36-92C5-4E07-B1A8-5C3E2F90B764}
inline constexpr CLSID kClass = {
    0xD81F4A36, 0x92C5, 0x4E07, {0xB1, 0xA8, 0x5C, 0x3E, 0x2F, 0x90, 0xB7, 0x64}};
inline constexpr const char* kName = "Capture Sink";

// What the sink has taken, through its ICaptureSinkStatistics.
// {E2A7B954-1D3C-4F80-8B6E-93C5A0D17F42}
inline constexpr IID kStatisticsInterface = {
    0xE2A7B954, 0x1D3C, 0x4F80, {0x8B, 0x6E, 0x93, 0xC5, 0xA0, 0xD1, 0x7F, 0x42}};

struct ICaptureSinkStatistics : IUnknown {
    // Samples and bytes received since the filter was created.
    STDMETHOD_(std::uint64_t, Samples)() = 0;
    STDMETHOD_(std::uint64_t, Bytes)() = 0;

  protected:
    ~ICaptureSinkStatistics() = default;
};

// Registers the class under HKEY_CLASSES_ROOT with `modulePath` (by default this library) as
// its in-process server. False when a registry write failed.
CAPTURESINK_API bool install(const std::string& modulePath = {});

} // namespace capturesink
