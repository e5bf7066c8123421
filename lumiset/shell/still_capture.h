// CStillCapture: the capture filter's still picture, reached through libTessvid's capture-filter
// and freeze entry points. They are bound by name from the module that CCameraLibrary loaded,
// apart from its table, because only the still picture feature uses them; a missing name makes
// its operation answer failure.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tessvid.h" // entry-point types only
#include "win/windef.h"

class CStillCapture {
  public:
    // How long the filter has to report a still, and how often it is asked meanwhile.
    static constexpr DWORD kReadyWithinMs = 2000;
    static constexpr DWORD kPollMs = 25;

    void Bind(HMODULE module);
    void Unbind();

    // Freeze mode with the capture filter as its target: on, the library captures and
    // freezes the picture when the shutter goes down and lets it move when it comes up.
    bool SetFreeze(IUnknown* filter, bool on);
    bool Capture(IUnknown* filter);
    // The stream held (the picture shown stays) and let go again.
    bool HoldVideo(IUnknown* filter, bool held);

    // Waits until the filter reports a saved still (asking every kPollMs on the platform
    // clock, giving up after kReadyWithinMs), then copies it out whole: the filter's bitmap.
    // Nothing when it is not ready in time or cannot be copied.
    std::optional<std::vector<std::uint8_t>> ReadStill(IUnknown* filter);

  private:
    bool WaitUntilSaved(IUnknown* filter);

    decltype(&TS_ShutterFreeze) m_TS_ShutterFreeze = nullptr;
    decltype(&TS_Capture) m_TS_Capture = nullptr;
    decltype(&TS_GetPicSavedStatus) m_TS_GetPicSavedStatus = nullptr;
    decltype(&TS_CopyFrom) m_TS_CopyFrom = nullptr;
    decltype(&TS_StopVideo) m_TS_StopVideo = nullptr;
    decltype(&TS_StartVideo) m_TS_StartVideo = nullptr;
};
