// Reading the still out of the capture filter: the saved status first, then the bitmap in
// parts until the filter has nothing more.
#include "shell/still_capture.h"

#include "win/kernel.h"

namespace {

template <typename Fn> void bind(Fn& slot, HMODULE module, const char* name) {
    slot = module != nullptr ? reinterpret_cast<Fn>(GetProcAddress(module, name)) : nullptr;
}

constexpr DWORD kCopyPart = 64 * 1024;
// Far above any still the filter makes; a filter that never stops delivering is cut off here.
constexpr std::size_t kMostStillBytes = 256u * 1024 * 1024;

} // namespace

void CStillCapture::Bind(HMODULE module) {
    bind(m_TS_ShutterFreeze, module, "TS_ShutterFreeze");
    bind(m_TS_Capture, module, "TS_Capture");
    bind(m_TS_GetPicSavedStatus, module, "TS_GetPicSavedStatus");
    bind(m_TS_CopyFrom, module, "TS_CopyFrom");
    bind(m_TS_StopVideo, module, "TS_StopVideo");
    bind(m_TS_StartVideo, module, "TS_StartVideo");
}

void CStillCapture::Unbind() {
    Bind(nullptr);
}

bool CStillCapture::SetFreeze(IUnknown* filter, bool on) {
    return m_TS_ShutterFreeze != nullptr && m_TS_ShutterFreeze(filter, on ? TRUE : FALSE) != 0;
}

bool CStillCapture::Capture(IUnknown* filter) {
    return m_TS_Capture != nullptr && m_TS_Capture(filter) != 0;
}

bool CStillCapture::HoldVideo(IUnknown* filter, bool held) {
    const auto call = held ? m_TS_StopVideo : m_TS_StartVideo;
    return call != nullptr && call(filter) != 0;
}

bool CStillCapture::WaitUntilSaved(IUnknown* filter) {
    if (m_TS_GetPicSavedStatus == nullptr) {
        return false;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        DWORD saved = 0;
        if (m_TS_GetPicSavedStatus(filter, &saved) != 0 && saved != 0) {
            return true;
        }
        if (GetTickCount() - start >= kReadyWithinMs) {
            return false;
        }
        Sleep(kPollMs);
    }
}

// The copy property, not the copy-after-taking one: that one takes a new still from the
// stream, which has moved on since the picture froze, and starts again at each call.
std::optional<std::vector<std::uint8_t>> CStillCapture::ReadStill(IUnknown* filter) {
    if (m_TS_CopyFrom == nullptr || !WaitUntilSaved(filter)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kCopyPart);
        const DWORD copied = m_TS_CopyFrom(filter, bytes.data() + had, kCopyPart);
        bytes.resize(had + std::min<DWORD>(copied, kCopyPart));
        if (copied == 0 || bytes.size() > kMostStillBytes) {
            break;
        }
    }
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}
