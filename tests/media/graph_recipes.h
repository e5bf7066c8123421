// The two ways the preview program builds and takes down its graph (a Windows 9x recipe: YUY2
// from the preview pin with the capture pin tied to the capture sink; a Windows NT recipe:
// RGB24 from the capture stream), written against the framework's interfaces so that tests
// run the framework as that program uses it.
#pragma once

#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/media/interfaces.h"

namespace mediatest {

using platform::ComPtr;

// The first video input device whose friendly name begins with `name`, bound to its filter;
// devices whose name cannot be read are passed over.
ComPtr<IBaseFilter> findDevice(const std::string& name);

struct PreviewGraph {
    enum class Recipe { Win9x, NT };

    ComPtr<ICaptureGraphBuilder> builder;
    ComPtr<IBaseFilter> captureFilter;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IAMStreamConfig> streamConfig;
    ComPtr<IVideoWindow> videoWindow;
    ComPtr<IMediaControl> mediaControl;
    ComPtr<IBaseFilter> captureSink;
    bool running = false;
    // The class of each filter RemoveDownstream took out, in order.
    std::vector<CLSID> removed;

    // S_OK when every step passed; else the result of the first step that failed.
    HRESULT build(Recipe recipe);
    void start(HWND owner, LONG width, LONG height);
    void tearDown();
    void removeDownstream(IBaseFilter* filter);
    // The renderer's picture.
    ComPtr<IVideoFrameAccess> frames() const;
};

// The filters of a graph, in the graph's order.
std::vector<ComPtr<IBaseFilter>> filtersOf(IGraphBuilder* graph);
CLSID classOf(IBaseFilter* filter);
// The pin a filter's pin is connected to, or null.
ComPtr<IPin> peerOf(IPin* pin);
ComPtr<IBaseFilter> ownerOf(IPin* pin);
ComPtr<IPin> pinNamed(IBaseFilter* filter, const char16_t* name);

} // namespace mediatest
