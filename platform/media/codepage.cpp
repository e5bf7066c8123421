// UTF-16 to and from the "ANSI" code page, which is UTF-8 here. Ill-formed input becomes
// U+FFFD unless the caller asks for failure.
#include <string>

#include "win/codepage.h"
#include "win/kernel.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr DWORD kErrorInvalidFlags = 1004;

// The code pages that mean UTF-8: the system's "ANSI", "OEM" and thread pages, and UTF-8.
bool isUtf8Page(UINT codePage) {
    return codePage == CP_ACP || codePage == 1 || codePage == 3 || codePage == CP_UTF8;
}

int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; false (and one byte consumed) when ill-formed.
bool decodeUtf8(const unsigned char* text, std::size_t length, std::size_t& i, char32_t& c) {
    const unsigned char lead = text[i];
    std::size_t extra = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        c = lead;
        ++i;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, minimum = 0x80, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, minimum = 0x800, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, minimum = 0x10000, c = lead & 0x07;
    } else {
        ++i;
        return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if (i + k >= length || (text[i + k] & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        c = (c << 6) | (text[i + k] & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += extra + 1;
    return true;
}

} // namespace

extern "C" {

PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength,
                                     LPSTR destination, int destinationSize, LPCSTR defaultChar,
                                     BOOL* usedDefaultChar) {
    if (!isUtf8Page(codePage)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (source == nullptr || sourceLength == 0 || sourceLength < -1 || destinationSize < 0 ||
        (destination == nullptr && destinationSize > 0)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (codePage == CP_UTF8) {
        // UTF-8 can say everything: a default character makes no sense for it.
        if (defaultChar != nullptr || usedDefaultChar != nullptr) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        if ((flags & ~WC_ERR_INVALID_CHARS) != 0) {
            return fail(kErrorInvalidFlags);
        }
    }
    std::size_t length = 0;
    if (sourceLength == -1) {
        while (source[length] != 0) {
            ++length;
        }
        ++length; // the terminator is converted too
    } else {
        length = static_cast<std::size_t>(sourceLength);
    }

    std::string out;
    std::size_t fitting = 0; // bytes of the whole characters that fit the destination
    bool overflow = false;
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = source[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && source[i + 1] >= 0xDC00 &&
            source[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (source[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if ((flags & WC_ERR_INVALID_CHARS) != 0) {
                return fail(ERROR_NO_UNICODE_TRANSLATION);
            }
            c = kReplacement;
        }
        appendUtf8(out, c);
        if (destinationSize > 0 && !overflow) {
            if (out.size() <= static_cast<std::size_t>(destinationSize)) {
                fitting = out.size();
            } else {
                overflow = true;
            }
        }
    }
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = FALSE;
    }
    if (destinationSize == 0) {
        return static_cast<int>(out.size());
    }
    out.copy(destination, fitting);
    if (overflow) {
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    return static_cast<int>(out.size());
}

PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength,
                                     LPWSTR destination, int destinationSize) {
    if (!isUtf8Page(codePage)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (source == nullptr || sourceLength == 0 || sourceLength < -1 || destinationSize < 0 ||
        (destination == nullptr && destinationSize > 0)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (codePage == CP_UTF8 && (flags & ~MB_ERR_INVALID_CHARS) != 0) {
        return fail(kErrorInvalidFlags);
    }
    std::size_t length = 0;
    if (sourceLength == -1) {
        while (source[length] != 0) {
            ++length;
        }
        ++length;
    } else {
        length = static_cast<std::size_t>(sourceLength);
    }

    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    std::u16string out;
    std::size_t fitting = 0;
    bool overflow = false;
    for (std::size_t i = 0; i < length;) {
        char32_t c = 0;
        if (!decodeUtf8(bytes, length, i, c)) {
            if ((flags & MB_ERR_INVALID_CHARS) != 0) {
                return fail(ERROR_NO_UNICODE_TRANSLATION);
            }
            c = kReplacement;
        }
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        if (destinationSize > 0 && !overflow) {
            if (out.size() <= static_cast<std::size_t>(destinationSize)) {
                fitting = out.size();
            } else {
                overflow = true;
            }
        }
    }
    if (destinationSize == 0) {
        return static_cast<int>(out.size());
    }
    out.copy(destination, fitting);
    if (overflow) {
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    return static_cast<int>(out.size());
}
}
