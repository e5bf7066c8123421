#include "registry/hive_seal.h"

#include <array>

#include "registry/hive_text.h"

namespace platform::hive {
namespace {

constexpr std::string_view kTrailerStart = "; end of hive: ";
constexpr std::string_view kTrailerMiddle = " bytes, CRC-32 ";

constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr auto kCrcTable = crcTable();

std::string trailer(std::size_t bytes, std::uint32_t crc) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string line(kTrailerStart);
    line += std::to_string(bytes);
    line += kTrailerMiddle;
    for (int shift = 28; shift >= 0; shift -= 4) {
        line += digits[(crc >> shift) & 15];
    }
    line += '\n';
    return line;
}

bool startsWithLine(std::string_view text, std::string_view line) {
    return text.starts_with(line) && (text.substr(line.size()).starts_with("\n") ||
                                      text.substr(line.size()).starts_with("\r\n"));
}

Unsealed refused(std::string problem) {
    Unsealed result;
    result.problem = std::move(problem);
    return result;
}

} // namespace

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char byte : bytes) {
        c = kCrcTable[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::string seal(std::string body) {
    body += trailer(body.size(), crc32(body));
    return body;
}

Unsealed unseal(std::string_view file) {
    if (startsWithLine(file, kLegacyHiveHeader)) {
        // Nothing proves such a file whole; a cut inside a line at least shows.
        if (!file.ends_with('\n')) {
            return refused("the file ends inside a line: it was cut short");
        }
        return Unsealed{file, kLegacyHiveHeader, true, {}};
    }
    if (!file.ends_with('\n')) {
        return refused("the last line, which gives the hive's length and CRC-32, is missing or "
                       "cut short");
    }
    const std::size_t start = file.rfind('\n', file.size() - 2);
    const std::size_t bodySize = start == std::string_view::npos ? 0 : start + 1;
    const std::string_view body = file.substr(0, bodySize);
    std::string_view last = file.substr(bodySize);
    if (!last.starts_with(kTrailerStart)) {
        return refused("the last line, which gives the hive's length and CRC-32, is missing or "
                       "cut short");
    }
    // Compare the whole line as this platform writes it: nothing else passes.
    if (last != trailer(body.size(), crc32(body))) {
        return refused("the hive's length or CRC-32 does not match its last line: the file was "
                       "cut short or changed");
    }
    return Unsealed{body, kHiveHeader, false, {}};
}

} // namespace platform::hive
