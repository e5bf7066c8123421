// The media-streaming framework: filters, pins and media types, the filter graph, the capture
// graph builder, the system device enumerator, the video window and stream configuration.
#pragma once

#include "win/bitmap.h"
#include "win/moniker.h"
#include "win/user.h"

// 100-nanosecond units.
using REFERENCE_TIME = std::int64_t;
// A window handle as the automation interfaces carry it.
using OAHWND = LONG_PTR;
using OAFilterState = LONG;

#define OATRUE (-1)
#define OAFALSE (0)

// Results of the framework.
#define VFW_E_INVALIDMEDIATYPE (static_cast<HRESULT>(0x80040200L))
#define VFW_E_INVALIDSUBTYPE (static_cast<HRESULT>(0x80040201L))
#define VFW_E_ALREADY_CONNECTED (static_cast<HRESULT>(0x80040204L))
#define VFW_E_NO_ACCEPTABLE_TYPES (static_cast<HRESULT>(0x80040207L))
#define VFW_E_INVALID_DIRECTION (static_cast<HRESULT>(0x80040208L))
#define VFW_E_NOT_CONNECTED (static_cast<HRESULT>(0x80040209L))
#define VFW_E_RUNTIME_ERROR (static_cast<HRESULT>(0x8004020BL))
#define VFW_E_NO_INTERFACE (static_cast<HRESULT>(0x80040215L))
#define VFW_E_NOT_FOUND (static_cast<HRESULT>(0x80040216L))
#define VFW_E_CANNOT_CONNECT (static_cast<HRESULT>(0x80040217L))
#define VFW_E_CANNOT_RENDER (static_cast<HRESULT>(0x80040218L))
#define VFW_E_NOT_STOPPED (static_cast<HRESULT>(0x80040224L))
#define VFW_E_WRONG_STATE (static_cast<HRESULT>(0x80040227L))
#define VFW_E_TYPE_NOT_ACCEPTED (static_cast<HRESULT>(0x8004022AL))
#define VFW_E_NOT_IN_GRAPH (static_cast<HRESULT>(0x8004025FL))
#define VFW_S_DUPLICATE_NAME (static_cast<HRESULT>(0x0004022DL))
// RenderStream rendered a preview through a tee because the source has no preview pin.
#define VFW_S_NOPREVIEWPIN (static_cast<HRESULT>(0x0004027EL))

// Results of kernel-streaming property sets.
#define E_PROP_ID_UNSUPPORTED (static_cast<HRESULT>(0x80070490L))
#define E_PROP_SET_UNSUPPORTED (static_cast<HRESULT>(0x80070492L))

#define MAX_PIN_NAME 128
#define MAX_FILTER_NAME 128

// The pin category property (property set AMPROPSETID_Pin): a GUID, read only.
#define AMPROPERTY_PIN_CATEGORY 0u

struct IBaseFilter;
struct IFilterGraph;
struct IPin;

struct AM_MEDIA_TYPE {
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples;
    BOOL bTemporalCompression;
    ULONG lSampleSize;
    GUID formattype;
    IUnknown* pUnk;
    ULONG cbFormat;
    // Allocated with CoTaskMemAlloc, as is a media type handed over by an interface.
    BYTE* pbFormat;
};

struct VIDEOINFOHEADER {
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;
    BITMAPINFOHEADER bmiHeader;
};

// What a pin offers in one of its formats (IAMStreamConfig::GetStreamCaps).
struct VIDEO_STREAM_CONFIG_CAPS {
    GUID guid; // the format type
    LONG MinOutputWidth;
    LONG MinOutputHeight;
    LONG MaxOutputWidth;
    LONG MaxOutputHeight;
    LONG OutputGranularityX;
    LONG OutputGranularityY;
    REFERENCE_TIME MinFrameInterval;
    REFERENCE_TIME MaxFrameInterval;
    LONG MinBitsPerSecond;
    LONG MaxBitsPerSecond;
};

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

struct PIN_INFO {
    IBaseFilter* pFilter; // one reference, released by the caller
    PIN_DIRECTION dir;
    WCHAR achName[MAX_PIN_NAME];
};

enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

struct FILTER_INFO {
    WCHAR achName[MAX_FILTER_NAME];
    IFilterGraph* pGraph; // one reference (or null), released by the caller
};

extern "C" {
PLATFORM_API extern const IID IID_IPersist;
PLATFORM_API extern const IID IID_IMediaFilter;
PLATFORM_API extern const IID IID_IBaseFilter;
PLATFORM_API extern const IID IID_IPin;
PLATFORM_API extern const IID IID_IEnumPins;
PLATFORM_API extern const IID IID_IEnumFilters;
PLATFORM_API extern const IID IID_IMediaSample;
PLATFORM_API extern const IID IID_IMemInputPin;
PLATFORM_API extern const IID IID_IFilterGraph;
PLATFORM_API extern const IID IID_IGraphBuilder;
PLATFORM_API extern const IID IID_IMediaControl;
PLATFORM_API extern const IID IID_IVideoWindow;
PLATFORM_API extern const IID IID_ICreateDevEnum;
PLATFORM_API extern const IID IID_ICaptureGraphBuilder;
PLATFORM_API extern const IID IID_IAMStreamConfig;

PLATFORM_API extern const CLSID CLSID_FilterGraph;
PLATFORM_API extern const CLSID CLSID_CaptureGraphBuilder;
PLATFORM_API extern const CLSID CLSID_SystemDeviceEnum;
PLATFORM_API extern const CLSID CLSID_VideoRenderer;
PLATFORM_API extern const CLSID CLSID_SmartTee;
PLATFORM_API extern const CLSID CLSID_VideoInputDeviceCategory;

PLATFORM_API extern const GUID MEDIATYPE_Video;
PLATFORM_API extern const GUID MEDIASUBTYPE_YUY2;
PLATFORM_API extern const GUID MEDIASUBTYPE_RGB24;
PLATFORM_API extern const GUID MEDIASUBTYPE_RGB32;
PLATFORM_API extern const GUID FORMAT_VideoInfo;

PLATFORM_API extern const GUID PIN_CATEGORY_CAPTURE;
PLATFORM_API extern const GUID PIN_CATEGORY_PREVIEW;
PLATFORM_API extern const GUID AMPROPSETID_Pin;
// Categories of ICaptureGraphBuilder::FindInterface that choose a search direction.
PLATFORM_API extern const GUID LOOK_UPSTREAM_ONLY;
PLATFORM_API extern const GUID LOOK_DOWNSTREAM_ONLY;
}

struct IPersist : IUnknown {
    STDMETHOD(GetClassID)(CLSID* clsid) = 0;

  protected:
    ~IPersist() = default;
};

struct IMediaFilter : IPersist {
    STDMETHOD(Stop)() = 0;
    STDMETHOD(Pause)() = 0;
    STDMETHOD(Run)(REFERENCE_TIME start) = 0;
    STDMETHOD(GetState)(DWORD timeoutMs, FILTER_STATE* state) = 0;

  protected:
    ~IMediaFilter() = default;
};

struct IEnumPins : IUnknown {
    STDMETHOD(Next)(ULONG count, IPin** pins, ULONG* fetched) = 0;
    STDMETHOD(Skip)(ULONG count) = 0;
    STDMETHOD(Reset)() = 0;
    STDMETHOD(Clone)(IEnumPins** copy) = 0;

  protected:
    ~IEnumPins() = default;
};

struct IBaseFilter : IMediaFilter {
    STDMETHOD(EnumPins)(IEnumPins** pins) = 0;
    STDMETHOD(FindPin)(LPCWSTR id, IPin** pin) = 0;
    STDMETHOD(QueryFilterInfo)(FILTER_INFO* info) = 0;
    // The graph is not referenced by the filter: the graph holds the filter.
    STDMETHOD(JoinFilterGraph)(IFilterGraph* graph, LPCWSTR name) = 0;
    STDMETHOD(QueryVendorInfo)(LPWSTR* vendorInfo) = 0;

  protected:
    ~IBaseFilter() = default;
};

struct IPin : IUnknown {
    // On an output pin: connects to `receiver`, with `type` or a type of the pin's choice.
    STDMETHOD(Connect)(IPin* receiver, const AM_MEDIA_TYPE* type) = 0;
    // On an input pin: accepts (or refuses) the connection an output pin offers.
    STDMETHOD(ReceiveConnection)(IPin* connector, const AM_MEDIA_TYPE* type) = 0;
    STDMETHOD(Disconnect)() = 0;
    STDMETHOD(ConnectedTo)(IPin** pin) = 0;
    STDMETHOD(ConnectionMediaType)(AM_MEDIA_TYPE* type) = 0;
    STDMETHOD(QueryPinInfo)(PIN_INFO* info) = 0;
    STDMETHOD(QueryDirection)(PIN_DIRECTION* direction) = 0;
    STDMETHOD(QueryId)(LPWSTR* id) = 0;
    STDMETHOD(QueryAccept)(const AM_MEDIA_TYPE* type) = 0;

  protected:
    ~IPin() = default;
};

struct IEnumFilters : IUnknown {
    STDMETHOD(Next)(ULONG count, IBaseFilter** filters, ULONG* fetched) = 0;
    STDMETHOD(Skip)(ULONG count) = 0;
    STDMETHOD(Reset)() = 0;
    STDMETHOD(Clone)(IEnumFilters** copy) = 0;

  protected:
    ~IEnumFilters() = default;
};

// One buffer of media data travelling downstream.
struct IMediaSample : IUnknown {
    STDMETHOD(GetPointer)(BYTE** buffer) = 0;
    STDMETHOD_(LONG, GetSize)() = 0;
    STDMETHOD(GetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
    STDMETHOD(SetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
    STDMETHOD_(LONG, GetActualDataLength)() = 0;
    STDMETHOD(SetActualDataLength)(LONG length) = 0;

  protected:
    ~IMediaSample() = default;
};

// How an input pin takes samples.
struct IMemInputPin : IUnknown {
    STDMETHOD(Receive)(IMediaSample* sample) = 0;
    // S_OK when Receive may block, S_FALSE when it never does.
    STDMETHOD(ReceiveCanBlock)() = 0;

  protected:
    ~IMemInputPin() = default;
};

struct IFilterGraph : IUnknown {
    // A null name asks the graph for a unique one.
    STDMETHOD(AddFilter)(IBaseFilter* filter, LPCWSTR name) = 0;
    STDMETHOD(RemoveFilter)(IBaseFilter* filter) = 0;
    STDMETHOD(EnumFilters)(IEnumFilters** filters) = 0;
    STDMETHOD(FindFilterByName)(LPCWSTR name, IBaseFilter** filter) = 0;
    STDMETHOD(ConnectDirect)(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) = 0;
    // Breaks this pin's side of a connection only; the other side is disconnected on its own.
    STDMETHOD(Disconnect)(IPin* pin) = 0;

  protected:
    ~IFilterGraph() = default;
};

struct IGraphBuilder : IFilterGraph {
    STDMETHOD(Connect)(IPin* output, IPin* input) = 0;
    // Connects the output pin to a new default renderer for its media.
    STDMETHOD(Render)(IPin* output) = 0;

  protected:
    ~IGraphBuilder() = default;
};

struct IMediaControl : IUnknown {
    STDMETHOD(Run)() = 0;
    STDMETHOD(Pause)() = 0;
    STDMETHOD(Stop)() = 0;
    STDMETHOD(GetState)(LONG timeoutMs, OAFilterState* state) = 0;

  protected:
    ~IMediaControl() = default;
};

// The video renderer's window as its user sees it: owner, style, placement, visibility.
struct IVideoWindow : IUnknown {
    STDMETHOD(put_Owner)(OAHWND owner) = 0;
    STDMETHOD(get_Owner)(OAHWND* owner) = 0;
    STDMETHOD(put_WindowStyle)(LONG style) = 0;
    STDMETHOD(get_WindowStyle)(LONG* style) = 0;
    STDMETHOD(put_Visible)(LONG visible) = 0;
    STDMETHOD(get_Visible)(LONG* visible) = 0;
    STDMETHOD(put_AutoShow)(LONG autoShow) = 0;
    STDMETHOD(get_AutoShow)(LONG* autoShow) = 0;
    STDMETHOD(put_MessageDrain)(OAHWND drain) = 0;
    STDMETHOD(get_MessageDrain)(OAHWND* drain) = 0;
    // In the owner's client coordinates.
    STDMETHOD(SetWindowPosition)(LONG left, LONG top, LONG width, LONG height) = 0;
    STDMETHOD(GetWindowPosition)(LONG* left, LONG* top, LONG* width, LONG* height) = 0;

  protected:
    ~IVideoWindow() = default;
};

struct ICreateDevEnum : IUnknown {
    // S_FALSE with no enumerator when the category holds no device.
    STDMETHOD(CreateClassEnumerator)(REFCLSID category, IEnumMoniker** monikers, DWORD flags) = 0;

  protected:
    ~ICreateDevEnum() = default;
};

struct ICaptureGraphBuilder : IUnknown {
    STDMETHOD(SetFiltergraph)(IGraphBuilder* graph) = 0;
    STDMETHOD(GetFiltergraph)(IGraphBuilder** graph) = 0;
    // Looks for an interface on the filter's pin of a category and downstream of it; with no
    // category on the filter itself, then downstream, then upstream; LOOK_UPSTREAM_ONLY and
    // LOOK_DOWNSTREAM_ONLY search one direction from the filter's pins.
    STDMETHOD(FindInterface)
    (const GUID* category, IBaseFilter* filter, REFIID iid, void** object) = 0;
    // Connects the source's output (of a category, or its first free one) through an optional
    // compressor to the renderer, or to a new default video renderer when none is given.
    STDMETHOD(RenderStream)
    (const GUID* category, IUnknown* source, IBaseFilter* compressor, IBaseFilter* renderer) = 0;

  protected:
    ~ICaptureGraphBuilder() = default;
};

struct IAMStreamConfig : IUnknown {
    STDMETHOD(SetFormat)(AM_MEDIA_TYPE* type) = 0;
    // Hands over the current format; the caller frees the format block and then the media
    // type with CoTaskMemFree.
    STDMETHOD(GetFormat)(AM_MEDIA_TYPE** type) = 0;
    STDMETHOD(GetNumberOfCapabilities)(int* count, int* capsSize) = 0;
    STDMETHOD(GetStreamCaps)(int index, AM_MEDIA_TYPE** type, BYTE* caps) = 0;

  protected:
    ~IAMStreamConfig() = default;
};
