#include "filter/still_image.h"

#include <algorithm>
#include <cstring>

#include <libyuv/convert_from_argb.h>

#include "win/bitmap.h"

namespace glimmercam::filter {

void StillImage::take(const std::uint32_t* picture, int width, int height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height; // rows from the bottom
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const int stride = (width * 3 + 3) & ~3;
    header.biSizeImage = static_cast<DWORD>(stride * height);

    std::vector<std::uint8_t> bytes(sizeof header + header.biSizeImage);
    std::memcpy(bytes.data(), &header, sizeof header);
    libyuv::ARGBToRGB24(reinterpret_cast<const std::uint8_t*>(picture), width * 4,
                        bytes.data() + sizeof header, stride, width, -height);
    std::lock_guard lock(mutex_);
    bytes_ = std::move(bytes);
    cursor_ = 0;
}

bool StillImage::saved() const {
    std::lock_guard lock(mutex_);
    return !bytes_.empty();
}

std::uint32_t StillImage::copyNext(std::uint8_t* buffer, std::uint32_t size) {
    std::lock_guard lock(mutex_);
    const std::size_t n = std::min<std::size_t>(size, bytes_.size() - cursor_);
    std::memcpy(buffer, bytes_.data() + cursor_, n);
    cursor_ += n;
    return static_cast<std::uint32_t>(n);
}

} // namespace glimmercam::filter
