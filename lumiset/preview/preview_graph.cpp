// CPreviewGraph as a window: construction, the background colours and the choice of recipe.
#include "preview/preview_graph.h"

#include "win/kernel.h"

namespace {

constexpr int kInitialVideoWidth = 320;
constexpr int kInitialVideoHeight = 240;
// The colour value that asks for the system's button face.
constexpr COLORREF kSystemFace = static_cast<COLORREF>(-1);

} // namespace

BEGIN_MESSAGE_MAP(CPreviewGraph, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CPreviewGraph::CPreviewGraph()
    : m_videoWidth(kInitialVideoWidth), m_videoHeight(kInitialVideoHeight),
      m_backColor(GetSysColor(COLOR_BTNFACE)), m_textColor(GetSysColor(COLOR_BTNTEXT)),
      m_backBrush(CreateSolidBrush(m_backColor)), m_running(0), m_captureBuilder(nullptr),
      m_captureFilter(nullptr), m_graph(nullptr), m_streamConfig(nullptr), m_videoWindow(nullptr),
      m_mediaControl(nullptr), m_captureSink(nullptr) {}

// The interfaces are the dialog's to give back through TearDown before this point.
CPreviewGraph::~CPreviewGraph() {
    if (m_backBrush != nullptr) {
        DeleteObject(m_backBrush);
    }
}

int CPreviewGraph::BuildGraph() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    switch (version.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        return BuildGraphWin9x();
    case VER_PLATFORM_WIN32_NT:
        return BuildGraphNT();
    default:
        return 0;
    }
}

void CPreviewGraph::SetBackColor(COLORREF colour) {
    if (colour == kSystemFace) {
        colour = GetSysColor(COLOR_BTNFACE);
    }
    m_backColor = colour;
    if (m_backBrush != nullptr) {
        DeleteObject(m_backBrush);
    }
    m_backBrush = CreateSolidBrush(m_backColor);
    if (m_hWnd != nullptr) {
        InvalidateRect(nullptr, TRUE);
    }
}

HBRUSH CPreviewGraph::CtlColor(CDC* dc, UINT) {
    dc->SetBkColor(m_backColor);
    dc->SetTextColor(m_textColor);
    return m_backBrush;
}
