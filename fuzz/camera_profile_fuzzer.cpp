// Feeds bytes to the camera profile parser of the V4L2 double. Whatever it accepts must hold
// what the double relies on, and every write to an accepted control must land in its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controls.h"
#include "profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace v4l2double;
    Profile profile;
    try {
        profile = parseProfile(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ProfileError&) {
        return 0;
    }
    if (profile.card.empty() ||
        (profile.kind == NodeKind::VideoCapture && profile.formats.empty())) {
        std::abort();
    }
    for (const FormatSpec& format : profile.formats) {
        for (const FrameSize& frame : format.sizes) {
            if (frame.rates.empty() || frame.width % 2 != 0) {
                std::abort();
            }
        }
    }
    Controls controls(profile.controls);
    for (const ControlSpec& spec : profile.controls) {
        for (std::int64_t asked : {spec.minimum - 1, spec.maximum + 1, spec.defaultValue + 1,
                                   std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX}}) {
            std::int64_t value = asked;
            if (controls.adjust(spec.id, value) == 0 &&
                (value < spec.minimum || value > spec.maximum)) {
                std::abort();
            }
        }
    }
    return 0;
}
