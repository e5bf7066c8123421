// The filter graph: the filters of one stream set-up, their connections, and their running
// state. Structure changes only while stopped; streaming runs on one thread per connected
// source pin between Run and Stop.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/platform_module.h"
#include "media/stream_pump.h"
#include "platform/com_object.h"
#include "platform/media/interfaces.h"

namespace platform::media {

class FilterGraph final : public ComObject<IGraphBuilder, IMediaControl>, PlatformObject {
  public:
    FilterGraph() = default;
    ~FilterGraph() override;

    // IFilterGraph
    HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* filter, LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter* filter) override;
    HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters** filters) override;
    HRESULT STDMETHODCALLTYPE FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;
    HRESULT STDMETHODCALLTYPE ConnectDirect(IPin* output, IPin* input,
                                            const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE Disconnect(IPin* pin) override;
    // IGraphBuilder
    HRESULT STDMETHODCALLTYPE Connect(IPin* output, IPin* input) override;
    HRESULT STDMETHODCALLTYPE Render(IPin* output) override;
    // IMediaControl
    HRESULT STDMETHODCALLTYPE Run() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE GetState(LONG timeoutMs, OAFilterState* state) override;

    // True when the filter (any interface of it) is in this graph.
    bool contains(IUnknown* filter);

  private:
    struct Member {
        ComPtr<IBaseFilter> filter;
        std::u16string name;
    };

    std::u16string uniqueName(LPCWSTR wanted, bool& renamed) const;
    std::vector<Member>::iterator find(IUnknown* filter);
    HRESULT setFilterStates(FILTER_STATE state);
    void startStreams();
    void stopStreams();

    std::recursive_mutex mutex_;
    std::vector<Member> members_;
    FILTER_STATE state_ = State_Stopped;
    std::vector<std::unique_ptr<StreamPump>> pumps_;
    unsigned nextName_ = 1;
};

} // namespace platform::media
