// Media types as filters handle them: an owning wrapper, copies and frees with task memory, and
// the video formats built from a subtype and a size.
#pragma once

#include <cstring>
#include <utility>

#include "win/media.h"
#include "win/ole.h"

namespace platform::media {

// Frees what a media type owns (its format block and its object) and leaves it empty.
inline void freeMediaTypeContents(AM_MEDIA_TYPE& type) {
    if (type.pbFormat != nullptr) {
        CoTaskMemFree(type.pbFormat);
    }
    if (type.pUnk != nullptr) {
        type.pUnk->Release();
    }
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    type.pUnk = nullptr;
}

// Frees a media type handed over by an interface, with its contents.
inline void deleteMediaType(AM_MEDIA_TYPE* type) {
    if (type != nullptr) {
        freeMediaTypeContents(*type);
        CoTaskMemFree(type);
    }
}

// Copies `source` over `target`, whose contents must already be free.
inline HRESULT copyMediaType(AM_MEDIA_TYPE& target, const AM_MEDIA_TYPE& source) {
    target = source;
    target.pbFormat = nullptr;
    target.cbFormat = 0;
    if (source.cbFormat != 0 && source.pbFormat != nullptr) {
        target.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source.cbFormat));
        if (target.pbFormat == nullptr) {
            target.pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target.pbFormat, source.pbFormat, source.cbFormat);
        target.cbFormat = source.cbFormat;
    }
    if (target.pUnk != nullptr) {
        target.pUnk->AddRef();
    }
    return S_OK;
}

inline bool hasVideoInfo(const AM_MEDIA_TYPE& type) {
    return type.formattype == FORMAT_VideoInfo && type.pbFormat != nullptr &&
           type.cbFormat >= sizeof(VIDEOINFOHEADER);
}

// A media type that owns its format block.
class MediaType {
  public:
    MediaType() = default;
    explicit MediaType(const AM_MEDIA_TYPE& type) { copyMediaType(type_, type); }
    MediaType(const MediaType& other) : MediaType(other.type_) {}
    MediaType(MediaType&& other) noexcept : type_(std::exchange(other.type_, AM_MEDIA_TYPE{})) {}
    MediaType& operator=(MediaType other) noexcept {
        std::swap(type_, other.type_);
        return *this;
    }
    ~MediaType() { freeMediaTypeContents(type_); }

    const AM_MEDIA_TYPE& get() const { return type_; }
    AM_MEDIA_TYPE& get() { return type_; }
    bool empty() const { return type_.majortype == GUID{}; }
    void reset() { *this = MediaType(); }

    // The video format, or null when the type carries none.
    const VIDEOINFOHEADER* videoInfo() const {
        return hasVideoInfo(type_) ? reinterpret_cast<const VIDEOINFOHEADER*>(type_.pbFormat)
                                   : nullptr;
    }
    VIDEOINFOHEADER* videoInfo() {
        return hasVideoInfo(type_) ? reinterpret_cast<VIDEOINFOHEADER*>(type_.pbFormat) : nullptr;
    }

    // A copy in task memory for a caller who frees it (IAMStreamConfig::GetFormat and kin).
    AM_MEDIA_TYPE* handOver() const {
        auto* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
        if (copy != nullptr && FAILED(copyMediaType(*copy, type_))) {
            CoTaskMemFree(copy);
            copy = nullptr;
        }
        return copy;
    }

  private:
    AM_MEDIA_TYPE type_{};
};

// The size of one picture of a format: rows padded to 32 bits, as device-independent bitmaps.
inline DWORD imageSize(LONG width, LONG height, WORD bitCount) {
    const DWORD stride = ((static_cast<DWORD>(width) * bitCount + 31) / 32) * 4;
    return stride * static_cast<DWORD>(height < 0 ? -height : height);
}

// A video format with a VIDEOINFOHEADER. RGB pictures are stored bottom-up (positive height).
inline MediaType videoMediaType(const GUID& subtype, LONG width, LONG height, WORD bitCount,
                                DWORD compression, REFERENCE_TIME frameInterval) {
    AM_MEDIA_TYPE type{};
    VIDEOINFOHEADER info{};
    info.rcSource = {0, 0, width, height};
    info.rcTarget = {0, 0, width, height};
    info.AvgTimePerFrame = frameInterval;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = compression;
    info.bmiHeader.biSizeImage = imageSize(width, height, bitCount);
    info.dwBitRate =
        frameInterval > 0
            ? static_cast<DWORD>(static_cast<std::int64_t>(info.bmiHeader.biSizeImage) * 8 *
                                 10'000'000 / frameInterval)
            : 0;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = info.bmiHeader.biSizeImage;
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = sizeof info;
    type.pbFormat = reinterpret_cast<BYTE*>(&info);
    return MediaType(type); // copies the format block into task memory
}

} // namespace platform::media
