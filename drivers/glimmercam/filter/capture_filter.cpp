/*
 * Builds the capture filter: two pins, capture and preview, sharing one scene, clock, camera link,
 * pair of controls and set of switches, plus a still maker that takes the newest frame. The
 * private property set drives them. Set properties flip the switches or take a still, and get
 * properties report on or copy out the saved still. Stopping the graph stops the real camera's
 * stream.
 */
#include "filter/capture_filter.h"

#include <cstring>

#include "glimmercam/capture_filter.h"

namespace glimmercam::filter {
namespace {

enum class Access { None, Get, Set };

// Tells which private properties are set-only and which are get-only; unknown ids get neither.
Access accessOf(DWORD id) {
    switch (id) {
    case kPropertyCapture:
    case kPropertyStopVideo:
    case kPropertyStartVideo:
    case kPropertyDisableCapturePin:
        return Access::Set;
    case kPropertyCopyFrom:
    case kPropertyPicSavedStatus:
    case kPropertyCopyFromTakePic:
        return Access::Get;
    default:
        return Access::None;
    }
}

} // namespace

// Both pins and the still maker share the same scene, clock, link and controls; only the pins take
// the switches.
CaptureFilter::CaptureFilter()
    : FilterBase(kCaptureFilterClass), scene_(kFrameWidth, kFrameHeight),
      capture_(*this, u"Capture", PIN_CATEGORY_CAPTURE, true, scene_, clock_, link_, controls_,
               liveControls_, switches_),
      preview_(*this, u"Preview", PIN_CATEGORY_PREVIEW, false, scene_, clock_, link_, controls_,
               liveControls_, switches_),
      stillMaker_(scene_, clock_, link_, controls_, liveControls_, FrameMaker::Frames::Newest) {}

HRESULT CaptureFilter::onStateChange(FILTER_STATE, FILTER_STATE to) {
    // Only a move to stopped acts; pausing or running leaves the real camera as it is.
    if (to == State_Stopped) {
        link_.stopStreaming();
    }
    return S_OK;
}

IPin* CaptureFilter::pin(std::size_t index) {
    // Index 0 is the capture pin; any other index gives the preview pin.
    return index == 0 ? static_cast<IPin*>(&capture_) : static_cast<IPin*>(&preview_);
}

void CaptureFilter::takeStill() {
    // The still shows what the stream showed last, with the settings of now.
    std::lock_guard lock(stillMutex_);
    const std::uint32_t* picture =
        stillMaker_.make(switches_.lastTime.load(), switches_.lastFrame.load());
    // When the maker has no picture, the previous still stays.
    if (picture != nullptr) {
        still_.take(picture, kFrameWidth, kFrameHeight);
    }
}

HRESULT CaptureFilter::Set(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataLength) {
    if (set != kPrivatePropertySet) {
        return E_PROP_SET_UNSUPPORTED;
    }
    if (accessOf(id) != Access::Set) {
        return E_PROP_ID_UNSUPPORTED;
    }
    if (data == nullptr) {
        return E_POINTER;
    }
    // Every set property needs a DWORD-sized buffer, though only the capture-pin switch reads it.
    if (dataLength < sizeof(DWORD)) {
        return E_INVALIDARG;
    }
    switch (id) {
    case kPropertyCapture:
        takeStill();
        break;
    case kPropertyStopVideo:
        switches_.videoStopped.store(true);
        break;
    case kPropertyStartVideo:
        switches_.videoStopped.store(false);
        break;
    case kPropertyDisableCapturePin: {
        DWORD value = 0;
        // memcpy reads the DWORD whatever the buffer's alignment.
        std::memcpy(&value, data, sizeof value);
        switches_.captureDisabled.store(value != 0);
        break;
    }
    default:
        break;
    }
    return S_OK;
}

HRESULT CaptureFilter::Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataLength,
                           DWORD* returned) {
    if (set != kPrivatePropertySet) {
        return E_PROP_SET_UNSUPPORTED;
    }
    if (accessOf(id) != Access::Get) {
        return E_PROP_ID_UNSUPPORTED;
    }
    if (data == nullptr || returned == nullptr) {
        return E_POINTER;
    }
    *returned = 0;
    // The saved status is 1 or 0 in a DWORD.
    if (id == kPropertyPicSavedStatus) {
        if (dataLength < sizeof(DWORD)) {
            return E_INVALIDARG;
        }
        const DWORD saved = still_.saved() ? 1 : 0;
        std::memcpy(data, &saved, sizeof saved);
        *returned = sizeof saved;
        return S_OK;
    }
    // This id takes a still first and skips the saved check; the plain copy id needs a still
    // already taken.
    if (id == kPropertyCopyFromTakePic) {
        takeStill();
    } else if (!still_.saved()) {
        return VFW_E_WRONG_STATE; // nothing was captured
    }
    *returned = still_.copyNext(static_cast<std::uint8_t*>(data), dataLength);
    return S_OK;
}

HRESULT CaptureFilter::QuerySupported(REFGUID set, DWORD id, DWORD* support) {
    if (set != kPrivatePropertySet) {
        return E_PROP_SET_UNSUPPORTED;
    }
    const Access access = accessOf(id);
    if (access == Access::None) {
        return E_PROP_ID_UNSUPPORTED;
    }
    // Get-only ids report get support, and set-only ids report set support.
    if (support != nullptr) {
        *support = access == Access::Get ? KSPROPERTY_SUPPORT_GET : KSPROPERTY_SUPPORT_SET;
    }
    return S_OK;
}

} // namespace glimmercam::filter
