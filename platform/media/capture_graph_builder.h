// The capture graph builder: finds interfaces along a capture filter's streams and renders its
// pins. Rendering a capture pin for display puts a smart tee after it, so the capture stream
// stays free on the tee's "Capture" pin; asking for a preview of a filter without a preview pin
// does the same and answers VFW_S_NOPREVIEWPIN.
#pragma once

#include "media/platform_module.h"
#include "platform/com_object.h"
#include "platform/media/interfaces.h"

namespace platform::media {

class CaptureGraphBuilder final : public ComObject<ICaptureGraphBuilder>, PlatformObject {
  public:
    CaptureGraphBuilder();

    HRESULT STDMETHODCALLTYPE SetFiltergraph(IGraphBuilder* graph) override;
    HRESULT STDMETHODCALLTYPE GetFiltergraph(IGraphBuilder** graph) override;
    HRESULT STDMETHODCALLTYPE FindInterface(const GUID* category, IBaseFilter* filter, REFIID iid,
                                            void** object) override;
    HRESULT STDMETHODCALLTYPE RenderStream(const GUID* category, IUnknown* source,
                                           IBaseFilter* compressor, IBaseFilter* renderer) override;

  private:
    HRESULT ensureGraph();
    bool inGraph(IUnknown* filter);
    // The output pin of the source to render, and whether a tee must take the preview.
    HRESULT chooseSourcePin(const GUID* category, IUnknown* source, ComPtr<IPin>& pin,
                            bool& previewThroughTee);
    // The pin after a smart tee put behind `pin` (its output of that name), adding the tee.
    HRESULT teeOutput(IPin* pin, const char16_t* output, ComPtr<IPin>& result);
    HRESULT connectToFilter(IPin* output, IBaseFilter* filter);

    ComPtr<IGraphBuilder> graph_;
};

} // namespace platform::media
