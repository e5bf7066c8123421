#include "display/display_scale.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace platform::display {
namespace {

constexpr double kDoubleDensityDpi = 144.0;

int wholeScale(const char* text) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > kLargestScale) {
        return 0;
    }
    return static_cast<int>(value);
}

// The value of "Xft.dpi:" in the resource manager's text, one resource a line.
double xftDpi(const char* resources) {
    if (resources == nullptr) {
        return 0.0;
    }
    std::string_view text(resources);
    constexpr std::string_view kName = "Xft.dpi:";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.substr(0, kName.size()) == kName) {
            const std::string value(line.substr(kName.size()));
            return std::strtod(value.c_str(), nullptr);
        }
    }
    return 0.0;
}

} // namespace

int chooseScale(const char* vistrelScale, const char* gdkScale, const char* xResources) {
    if (const int scale = wholeScale(vistrelScale)) {
        return scale;
    }
    if (const int scale = wholeScale(gdkScale)) {
        return scale;
    }
    return xftDpi(xResources) >= kDoubleDensityDpi ? 2 : 1;
}

} // namespace platform::display
