// The two recipes after the common part. Windows 9x: the preview pin goes to the default video
// renderer and the capture pin to the capture sink, every step held to exactly S_OK. Windows
// NT: the capture stream itself is rendered, and the control's background turns black.
#include "afx/app.h"
#include "preview/preview_graph.h"
#include "win/ole.h"

namespace {

// The capture sink filter registered on the system; it has no standard name.
constexpr CLSID kCaptureSinkClass = {
    0xD81F4A36, 0x92C5, 0x4E07, {0xB1, 0xA8, 0x5C, 0x3E, 0x2F, 0x90, 0xB7, 0x64}};

// The video width of the Windows NT picture: one pixel narrower than the captured frame.
// Derived from the frame rather than lowered from the width in force, so that a rebuild after
// each resume keeps the same picture instead of narrowing it by one pixel every time.
constexpr int kNtVideoWidth = 320 - 1;

} // namespace

int CPreviewGraph::QueryMediaControl() {
    if (FAILED(m_graph->QueryInterface(IID_IMediaControl,
                                       reinterpret_cast<void**>(&m_mediaControl)))) {
        AfxMessageBox("QueryInterface(MediaControl) failed.", MB_OK, 0);
        return 0;
    }
    return 1;
}

int CPreviewGraph::BuildGraphWin9x() {
    if (BuildCommon(true) == 0) {
        return 0;
    }
    if (m_captureBuilder->RenderStream(&PIN_CATEGORY_PREVIEW, m_captureFilter, nullptr, nullptr) !=
            S_OK ||
        m_captureBuilder->FindInterface(&PIN_CATEGORY_PREVIEW, m_captureFilter, IID_IVideoWindow,
                                        reinterpret_cast<void**>(&m_videoWindow)) != S_OK ||
        QueryMediaControl() == 0 ||
        CoCreateInstance(kCaptureSinkClass, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                         reinterpret_cast<void**>(&m_captureSink)) != S_OK ||
        m_graph->AddFilter(m_captureSink, nullptr) != S_OK) {
        return 0;
    }
    return m_captureBuilder->RenderStream(&PIN_CATEGORY_CAPTURE, m_captureFilter, nullptr,
                                          m_captureSink) == S_OK
               ? 1
               : 0;
}

int CPreviewGraph::BuildGraphNT() {
    if (BuildCommon(false) == 0) {
        return 0;
    }
    if (FAILED(m_captureBuilder->RenderStream(nullptr, m_captureFilter, nullptr, nullptr)) ||
        FAILED(m_captureBuilder->FindInterface(&PIN_CATEGORY_CAPTURE, m_captureFilter,
                                               IID_IVideoWindow,
                                               reinterpret_cast<void**>(&m_videoWindow))) ||
        QueryMediaControl() == 0) {
        return 0;
    }
    m_videoWidth = kNtVideoWidth;
    SetBackColor(0);
    return 1;
}
