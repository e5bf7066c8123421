#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "win/kernel.h"

namespace {

// wsprintfA writes at most this many bytes, terminator included, as on Windows.
constexpr std::size_t kLimit = 1024;

// Formats one conversion; 'l' and 'h' size prefixes mean 32 and 16 bits as on Windows.
void convert(std::string& out, const char*& f, va_list& args) {
    std::string spec = "%";
    while (*f == '-' || *f == '#' || *f == '0' || *f == '+' || *f == ' ') {
        spec += *f++;
    }
    while (*f >= '0' && *f <= '9') {
        spec += *f++;
    }
    if (*f == '.') {
        spec += *f++;
        while (*f >= '0' && *f <= '9') {
            spec += *f++;
        }
    }
    bool shortValue = false;
    while (*f == 'l' || *f == 'h') {
        shortValue = *f == 'h';
        ++f;
    }
    const char type = *f;
    if (type == '\0') {
        return;
    }
    ++f;
    char buffer[kLimit];
    switch (type) {
    case 'd':
    case 'i': {
        int v = va_arg(args, int);
        if (shortValue) {
            v = static_cast<short>(v);
        }
        std::snprintf(buffer, sizeof buffer, (spec + 'd').c_str(), v);
        break;
    }
    case 'u':
    case 'x':
    case 'X': {
        unsigned v = va_arg(args, unsigned);
        if (shortValue) {
            v &= 0xFFFF;
        }
        std::snprintf(buffer, sizeof buffer, (spec + type).c_str(), v);
        break;
    }
    case 'c':
        std::snprintf(buffer, sizeof buffer, (spec + 'c').c_str(), va_arg(args, int));
        break;
    case 's': {
        const char* s = va_arg(args, const char*);
        std::snprintf(buffer, sizeof buffer, (spec + 's').c_str(), s != nullptr ? s : "(null)");
        break;
    }
    case 'p':
        std::snprintf(buffer, sizeof buffer, "%08X",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(va_arg(args, void*))));
        break;
    default:
        // Unknown conversions print their letter, as wsprintf does.
        buffer[0] = type;
        buffer[1] = '\0';
        break;
    }
    out += buffer;
}

} // namespace

extern "C" {

PLATFORM_API int wvsprintfA(LPSTR buffer, LPCSTR format, __builtin_va_list args) {
    if (buffer == nullptr || format == nullptr) {
        return -1;
    }
    va_list ap;
    va_copy(ap, args);
    std::string out;
    for (const char* f = format; *f != '\0' && out.size() < kLimit;) {
        if (*f != '%') {
            out += *f++;
        } else if (f[1] == '%') {
            out += '%';
            f += 2;
        } else {
            ++f;
            convert(out, f, ap);
        }
    }
    va_end(ap);
    const std::size_t n = std::min(out.size(), kLimit - 1);
    std::memcpy(buffer, out.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

PLATFORM_API int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    const int n = wvsprintfA(buffer, format, args);
    va_end(args);
    return n;
}
}
