// Starting the picture inside the control and taking the graph down again. Neither reports
// anything: the answers of the video window, Run and Stop are not looked at.
#include "preview/preview_graph.h"

namespace {

template <typename Interface> void releaseAndClear(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

int CPreviewGraph::StartPreview() {
    if (m_videoWindow == nullptr) {
        return 1; // nothing was built
    }
    m_videoWindow->put_Owner(reinterpret_cast<OAHWND>(m_hWnd));
    m_videoWindow->put_WindowStyle(WS_CHILD);
    // Collapsed while the graph starts, so the video shows first at its final place.
    m_videoWindow->SetWindowPosition(0, 0, 0, 0);
    if (m_graph != nullptr && m_mediaControl != nullptr) {
        m_mediaControl->Run();
        // A graph whose Run failed still counts as running, so that TearDown stops it.
        m_running = 1;
    }
    m_videoWindow->SetWindowPosition(0, 0, m_videoWidth, m_videoHeight);
    return 1;
}

// Acts only on what is there, so it may follow a failed build or another TearDown.
int CPreviewGraph::TearDown() {
    if (m_videoWindow != nullptr) {
        m_videoWindow->SetWindowPosition(0, 0, 0, 0);
    }
    if (m_running != 0) {
        m_mediaControl->Stop();
        m_running = 0;
    }
    if (m_captureFilter != nullptr) {
        RemoveDownstream(m_captureFilter);
    }
    // The video window's owner stays: releasing the graph takes the renderer and its window.
    releaseAndClear(m_videoWindow);
    releaseAndClear(m_mediaControl);
    releaseAndClear(m_captureSink);
    releaseAndClear(m_streamConfig);
    releaseAndClear(m_graph);
    releaseAndClear(m_captureFilter);
    releaseAndClear(m_captureBuilder);
    return 1;
}
