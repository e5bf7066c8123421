// A sample buffer of the framework's streaming threads, reused frame after frame.
#pragma once

#include <vector>

#include "media/platform_module.h"
#include "platform/com_object.h"
#include "platform/media/interfaces.h"

namespace platform::media {

// A COM sample whose byte buffer is sized once at construction. Its data length and time stamp are
// set again for each use.
class MediaSample final : public ComObject<IMediaSample>, PlatformObject {
  public:
    explicit MediaSample(std::size_t size) : buffer_(size) {}

    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override;
    LONG STDMETHODCALLTYPE GetSize() override;
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    LONG STDMETHODCALLTYPE GetActualDataLength() override;
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG length) override;

  private:
    std::vector<BYTE> buffer_;
    // The number of bytes in use, kept between 0 and buffer_.size() by SetActualDataLength.
    LONG actual_ = 0;
    // False until SetTime receives a start; GetTime fails while it is false.
    bool timed_ = false;
    REFERENCE_TIME start_ = 0;
    REFERENCE_TIME end_ = 0;
};

} // namespace platform::media
