// CPreviewGraph: the preview area's static control, which hosts the camera's live picture, and
// the owner of the media graph that produces it. The graph is built by the recipe of the
// platform family, started inside the control, and taken apart again around suspend, log-off
// and exit. Every interface pointer holds one reference that only TearDown gives back.
#pragma once

#include "afx/controls.h"
#include "win/media.h"

class CPreviewGraph : public CStatic {
  public:
    CPreviewGraph();
    ~CPreviewGraph() override;
    CPreviewGraph(const CPreviewGraph&) = delete;
    CPreviewGraph& operator=(const CPreviewGraph&) = delete;

    // 1 when the graph is complete and ready to run, else 0; expects every pointer null.
    int BuildGraph();
    int BuildGraphWin9x();
    int BuildGraphNT();
    // -1 stands for the system's button-face colour.
    void SetBackColor(COLORREF colour);

    // Both always answer 1.
    int StartPreview();
    int TearDown();
    void RemoveDownstream(IBaseFilter* filter);
    bool IsDriverInitialized();

    // The reflected control-colour message: the control's colours and background brush.
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind);

    // Open to the dialog, which sets the video size when it sizes the control.
    int m_videoWidth;
    int m_videoHeight;
    COLORREF m_backColor;
    COLORREF m_textColor;
    HBRUSH m_backBrush;
    int m_running;
    ICaptureGraphBuilder* m_captureBuilder;
    IBaseFilter* m_captureFilter;
    IGraphBuilder* m_graph;
    IAMStreamConfig* m_streamConfig;
    IVideoWindow* m_videoWindow;
    IMediaControl* m_mediaControl;
    IBaseFilter* m_captureSink;

  private:
    // Steps shared by both recipes: COM, the builder, the camera's filter, the graph and the
    // capture format; 1 when all passed.
    int BuildCommon(bool win9x);
    IBaseFilter* FindCamera();
    // Fixes the capture pin's format; 0 when the pin's current format cannot be read.
    int SetCaptureFormat(bool win9x);
    // 1 when the graph answered IID_IMediaControl; else the message is shown and 0.
    int QueryMediaControl();

    DECLARE_MESSAGE_MAP()
};
