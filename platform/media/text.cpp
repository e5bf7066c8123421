/*
 * Converts between UTF-16 and UTF-8 in two passes: first it asks the Win32 conversion call for the
 * length, then it converts into a buffer of that size. It also copies a UTF-16 string into task
 * memory so it can be handed across a COM interface.
 */
#include "media/text.h"

#include <algorithm>

#include "win/codepage.h"

namespace platform::media {

std::string narrow(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    // A failed size query returns 0 and gives an empty string.
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    }
    return out;
}

std::u16string widen(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(std::max(size, 0)), u'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    }
    return out;
}

LPOLESTR taskString(std::u16string_view text) {
    // One extra OLECHAR holds the terminating zero; the copy is freed with CoTaskMemFree, and a
    // failed allocation returns null.
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (copy != nullptr) {
        std::copy(text.begin(), text.end(), copy);
        copy[text.size()] = 0;
    }
    return copy;
}

} // namespace platform::media
