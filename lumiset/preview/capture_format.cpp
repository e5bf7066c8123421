// The capture format fixed on the camera's capture pin: 320 x 240 at 30 frames a second, YUY2
// for the Windows 9x recipe and 24-bit RGB for the Windows NT recipe. Only these fields change;
// the rest keeps what the pin reported.
#include "preview/preview_graph.h"
#include "win/ole.h"

namespace {

constexpr REFERENCE_TIME kFramePeriod = 333333; // 100 ns units: 30 frames a second
constexpr LONG kCaptureWidth = 320;
constexpr LONG kCaptureHeight = 240;
constexpr DWORD kFourCcYuy2 = 0x32595559;

// Frees a media type handed over by the pin, with its format block and object.
void freeMediaType(AM_MEDIA_TYPE* type) {
    if (type == nullptr) {
        return;
    }
    if (type->cbFormat != 0) {
        CoTaskMemFree(type->pbFormat);
        type->pbFormat = nullptr;
        type->cbFormat = 0;
    }
    if (type->pUnk != nullptr) {
        type->pUnk->Release();
        type->pUnk = nullptr;
    }
    CoTaskMemFree(type);
}

} // namespace

int CPreviewGraph::SetCaptureFormat(bool win9x) {
    AM_MEDIA_TYPE* type = nullptr;
    if (FAILED(m_streamConfig->GetFormat(&type))) {
        return 0;
    }
    // A pin that reports no video format block gets only its subtype changed.
    if (type != nullptr) {
        type->subtype = win9x ? MEDIASUBTYPE_YUY2 : MEDIASUBTYPE_RGB24;
        if (type->pbFormat != nullptr && type->cbFormat >= sizeof(VIDEOINFOHEADER)) {
            auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat);
            BITMAPINFOHEADER& header = info->bmiHeader;
            info->AvgTimePerFrame = kFramePeriod;
            header.biWidth = kCaptureWidth;
            header.biHeight = kCaptureHeight;
            header.biBitCount = win9x ? 16 : 24;
            header.biCompression = win9x ? kFourCcYuy2 : 0; // 0: uncompressed RGB
            header.biSizeImage =
                static_cast<DWORD>(header.biWidth * header.biHeight * header.biBitCount / 8);
        }
        // A refused format leaves the picture in whatever format the pin keeps.
        m_streamConfig->SetFormat(type);
    }
    freeMediaType(type);
    return 1;
}
