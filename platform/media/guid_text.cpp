// GUIDs as the registry and the COM calls write them: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <cstdio>

#include "platform/media/registration.h"
#include "win/ole.h"

namespace platform::media {
namespace {

// The length is two braces, 32 hex digits and four hyphens: 2 + 32 + 4 = 38 characters, without
// the terminator.
constexpr std::size_t kTextLength = 38;

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads `digits` hex digits at text[pos]; false when one is not a hex digit.
bool readHex(std::string_view text, std::size_t pos, std::size_t digits, std::uint64_t& value) {
    // Each digit shifts the value four bits left; "1A" gives 0x1 and then 0x1A = 26. Callers must
    // keep pos + digits inside text, because nothing here checks bounds.
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int v = hexValue(text[pos + i]);
        if (v < 0) {
            return false;
        }
        value = (value << 4) | static_cast<std::uint64_t>(v);
    }
    return true;
}

} // namespace

std::string guidText(const GUID& g) {
    char text[kTextLength + 1];
    // Data4 is printed as two bytes, a hyphen and six bytes, which gives the 8-4-4-4-12 grouping
    // in uppercase hex.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

bool parseGuid(std::string_view text, GUID& guid) {
    // The hyphens must sit at 9, 14, 19 and 24; text of any other length or shape is rejected
    // before any digit is read.
    if (text.size() != kTextLength || text.front() != '{' || text.back() != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-') {
        return false;
    }
    std::uint64_t a = 0, b = 0, c = 0;
    if (!readHex(text, 1, 8, a) || !readHex(text, 10, 4, b) || !readHex(text, 15, 4, c)) {
        return false;
    }
    // The casts lose nothing, because at most 8, 4 and 4 digits were read. Data4 starts zeroed and
    // is filled below.
    GUID result{static_cast<std::uint32_t>(a),
                static_cast<std::uint16_t>(b),
                static_cast<std::uint16_t>(c),
                {}};
    // Each Data4 byte starts at one of these offsets: two pairs before the hyphen at 24, then six
    // pairs after it.
    static constexpr std::size_t kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        std::uint64_t byte = 0;
        if (!readHex(text, kBytePositions[i], 2, byte)) {
            return false;
        }
        result.Data4[i] = static_cast<std::uint8_t>(byte);
    }
    // guid is written only after the whole text has parsed, so a failure leaves it unchanged.
    guid = result;
    return true;
}

} // namespace platform::media

extern "C" {

PLATFORM_API int StringFromGUID2(REFGUID guid, LPOLESTR text, int size) {
    const std::string narrow = platform::media::guidText(guid);
    // Nothing is written when the buffer holds fewer than 39 characters, that is 38 plus the
    // terminator; the result is then 0.
    if (text == nullptr || size < static_cast<int>(narrow.size() + 1)) {
        return 0;
    }
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        text[i] = static_cast<OLECHAR>(narrow[i]);
    }
    text[narrow.size()] = 0;
    // The count includes the terminator, so it is 39 on success.
    return static_cast<int>(narrow.size() + 1);
}

PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (text == nullptr || clsid == nullptr) {
        return E_INVALIDARG;
    }
    std::string narrow;
    // At most 39 characters are copied, which is enough for parseGuid's length check to reject
    // longer text. Non-ASCII characters become '?' and then fail the parse.
    for (std::size_t i = 0; text[i] != 0 && i <= 38; ++i) {
        narrow += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    }
    return platform::media::parseGuid(narrow, *clsid) ? S_OK : CO_E_CLASSSTRING;
}
}
