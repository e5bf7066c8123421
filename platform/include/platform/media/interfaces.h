// The framework's interfaces for the COM helpers, and the two interfaces of its own that
// connect source filters and the video renderer to the framework's streaming.
#pragma once

#include "platform/com_interface.h"
#include "win/media.h"

extern "C" {
PLATFORM_API extern const IID IID_IStreamSource;
PLATFORM_API extern const IID IID_IVideoFrameAccess;
}

// An output pin that originates media. While the graph runs, a streaming thread of the
// framework asks the pin for each sample in turn, paced by the connection's frame interval,
// and delivers it downstream.
struct IStreamSource : IUnknown {
    // Fills `sample` as frame `frame` of the stream, at stream time `start`. S_OK delivers the
    // sample; S_FALSE skips this frame (the source has nothing to send now).
    STDMETHOD(FillSample)(IMediaSample* sample, REFERENCE_TIME start, std::uint64_t frame) = 0;

  protected:
    ~IStreamSource() = default;
};

struct VideoFrameInfo {
    LONG width; // of the picture shown, in pixels (0 before the first connection)
    LONG height;
    std::uint64_t framesReceived; // samples that reached the renderer
    std::uint64_t framesDrawn;    // of them, drawn into the picture (not while frozen)
    DWORD buffers;                // 2 when drawn behind the picture shown and swapped, else 1
};

// The video renderer's picture: 32-bit pixels (blue, green, red, alpha in memory), rows from
// the top, width * 4 bytes apart.
struct IVideoFrameAccess : IUnknown {
    STDMETHOD(GetFrameInfo)(VideoFrameInfo* info) = 0;
    // Copies the picture shown now; `size` must hold width * height * 4 bytes.
    STDMETHOD(CopyFrame)(BYTE* pixels, DWORD size, VideoFrameInfo* info) = 0;

  protected:
    ~IVideoFrameAccess() = default;
};

PLATFORM_COM_INTERFACE(IClassFactory, IUnknown, IID_IClassFactory);
PLATFORM_COM_INTERFACE(IPropertyBag, IUnknown, IID_IPropertyBag);
PLATFORM_COM_INTERFACE(IMoniker, IUnknown, IID_IMoniker);
PLATFORM_COM_INTERFACE(IEnumMoniker, IUnknown, IID_IEnumMoniker);
PLATFORM_COM_INTERFACE(IPersist, IUnknown, IID_IPersist);
PLATFORM_COM_INTERFACE(IMediaFilter, IPersist, IID_IMediaFilter);
PLATFORM_COM_INTERFACE(IBaseFilter, IMediaFilter, IID_IBaseFilter);
PLATFORM_COM_INTERFACE(IPin, IUnknown, IID_IPin);
PLATFORM_COM_INTERFACE(IEnumPins, IUnknown, IID_IEnumPins);
PLATFORM_COM_INTERFACE(IEnumFilters, IUnknown, IID_IEnumFilters);
PLATFORM_COM_INTERFACE(IMediaSample, IUnknown, IID_IMediaSample);
PLATFORM_COM_INTERFACE(IMemInputPin, IUnknown, IID_IMemInputPin);
PLATFORM_COM_INTERFACE(IFilterGraph, IUnknown, IID_IFilterGraph);
PLATFORM_COM_INTERFACE(IGraphBuilder, IFilterGraph, IID_IGraphBuilder);
PLATFORM_COM_INTERFACE(IMediaControl, IUnknown, IID_IMediaControl);
PLATFORM_COM_INTERFACE(IVideoWindow, IUnknown, IID_IVideoWindow);
PLATFORM_COM_INTERFACE(ICreateDevEnum, IUnknown, IID_ICreateDevEnum);
PLATFORM_COM_INTERFACE(ICaptureGraphBuilder, IUnknown, IID_ICaptureGraphBuilder);
PLATFORM_COM_INTERFACE(IAMStreamConfig, IUnknown, IID_IAMStreamConfig);
PLATFORM_COM_INTERFACE(IStreamSource, IUnknown, IID_IStreamSource);
PLATFORM_COM_INTERFACE(IVideoFrameAccess, IUnknown, IID_IVideoFrameAccess);
