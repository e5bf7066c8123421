#include "value_data.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "failure.h"
#include "win/registry.h"

namespace regtool {
namespace {

struct TypeName {
    std::uint32_t type;
    const char* name;
};

constexpr TypeName kTypes[] = {
    {REG_NONE, "REG_NONE"},           {REG_SZ, "REG_SZ"},
    {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"},         {REG_DWORD_BIG_ENDIAN, "REG_DWORD_BIG_ENDIAN"},
    {REG_LINK, "REG_LINK"},           {REG_MULTI_SZ, "REG_MULTI_SZ"},
    {REG_QWORD, "REG_QWORD"},
};

// A decimal or 0x hexadecimal number up to max.
std::optional<std::uint64_t> parseNumber(const std::string& text, std::uint64_t max) {
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') {
        return std::nullopt;
    }
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    errno = 0;
    char* end = nullptr;
    const unsigned long long value =
        std::strtoull(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    if (errno != 0 || end == nullptr || *end != '\0' || value > max ||
        (hex && (text[2] == '-' || text[2] == '+' || text[2] == ' '))) {
        return std::nullopt;
    }
    return value;
}

std::string littleEndian(std::uint64_t value, std::size_t bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string hexBytes(const std::string& text) {
    std::string out;
    if (text.size() % 2 != 0) {
        syntaxError("binary data is an even number of hexadecimal digits");
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            syntaxError("binary data is an even number of hexadecimal digits");
        }
        out += static_cast<char>(std::strtoul(pair.c_str(), nullptr, 16));
    }
    return out;
}

} // namespace

std::uint32_t parseType(const std::string& name) {
    for (const auto& known : kTypes) {
        if (::strcasecmp(name.c_str(), known.name) == 0) {
            return known.type;
        }
    }
    syntaxError("unknown type \"" + name +
                "\" (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD, REG_BINARY, "
                "REG_NONE)");
}

std::string typeName(std::uint32_t type) {
    for (const auto& known : kTypes) {
        if (known.type == type) {
            return known.name;
        }
    }
    return "REG_UNKNOWN(" + std::to_string(type) + ")";
}

std::string parseData(std::uint32_t type, const std::optional<std::string>& data) {
    const std::string text = data.value_or("");
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return text + '\0';
    case REG_MULTI_SZ: {
        std::string out;
        for (std::size_t start = 0; start <= text.size() && !text.empty();) {
            const std::size_t cut = text.find("\\0", start);
            out += text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
            out += '\0';
            if (cut == std::string::npos) {
                break;
            }
            start = cut + 2;
        }
        return out + '\0';
    }
    case REG_DWORD:
    case REG_QWORD: {
        const bool wide = type == REG_QWORD;
        const auto number = data ? parseNumber(text, wide ? UINT64_MAX : 0xFFFFFFFFu)
                                 : std::optional<std::uint64_t>(0);
        if (!number) {
            syntaxError(std::string("the data of a ") + (wide ? "REG_QWORD" : "REG_DWORD") +
                        " is a decimal or 0x hexadecimal number that fits in " +
                        (wide ? "64" : "32") + " bits");
        }
        return littleEndian(*number, wide ? 8 : 4);
    }
    case REG_BINARY:
    case REG_NONE:
        return hexBytes(text);
    default:
        syntaxError("reg add does not write values of type " + typeName(type));
    }
}

std::string showData(std::uint32_t type, const std::string& bytes) {
    char number[32];
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return bytes.substr(0, bytes.find('\0'));
    case REG_MULTI_SZ: {
        std::string out;
        std::size_t start = 0;
        while (start < bytes.size() && bytes[start] != '\0') {
            const std::size_t end = bytes.find('\0', start);
            if (!out.empty()) {
                out += "\\0";
            }
            out += bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        return out;
    }
    case REG_DWORD:
    case REG_QWORD:
        if (bytes.size() == (type == REG_DWORD ? 4u : 8u)) {
            std::uint64_t value = 0;
            for (std::size_t i = bytes.size(); i-- > 0;) {
                value = value << 8 | static_cast<unsigned char>(bytes[i]);
            }
            std::snprintf(number, sizeof number, "0x%llx", static_cast<unsigned long long>(value));
            return number;
        }
        break;
    default:
        break;
    }
    std::string out;
    for (unsigned char c : bytes) {
        std::snprintf(number, sizeof number, "%02X", c);
        out += number;
    }
    return out;
}

} // namespace regtool
