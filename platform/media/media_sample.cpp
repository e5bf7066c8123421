/*
 * Implements the buffer, time-stamp and data-length accessors of a reusable sample over a byte
 * vector of fixed size. SetTime and GetTime share the timed_ flag: a null start clears the time,
 * and GetTime then fails until a new time is set.
 */
#include "media/media_sample.h"

namespace platform::media {

HRESULT MediaSample::GetPointer(BYTE** buffer) {
    if (buffer == nullptr) {
        return E_POINTER;
    }
    *buffer = buffer_.data();
    return S_OK;
}

LONG MediaSample::GetSize() {
    return static_cast<LONG>(buffer_.size());
}

HRESULT MediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
    if (start == nullptr || end == nullptr) {
        return E_POINTER;
    }
    if (!timed_) {
        return VFW_E_RUNTIME_ERROR; // no time stamp set
    }
    *start = start_;
    *end = end_;
    return S_OK;
}

HRESULT MediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
    if (start == nullptr) {
        timed_ = false;
        return S_OK;
    }
    timed_ = true;
    start_ = *start;
    // A missing end makes the sample one tick long; start 100 gives end 101.
    end_ = end != nullptr ? *end : *start + 1;
    return S_OK;
}

LONG MediaSample::GetActualDataLength() {
    return actual_;
}

HRESULT MediaSample::SetActualDataLength(LONG length) {
    // Accepted lengths run from 0 up to the buffer's size.
    if (length < 0 || static_cast<std::size_t>(length) > buffer_.size()) {
        return E_INVALIDARG;
    }
    actual_ = length;
    return S_OK;
}

} // namespace platform::media
