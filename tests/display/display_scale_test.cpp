// Which scale factor the display takes from the environment and the X resources.
#include <gtest/gtest.h>

#include "display/display_scale.h"

namespace {

using platform::display::chooseScale;

struct ScaleCase {
    const char* vistrel;
    const char* gdk;
    const char* resources;
    int expected;
};

class DisplayScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DisplayScale, FollowsTheFirstSettingThatHolds) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(chooseScale(c.vistrel, c.gdk, c.resources), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayScale,
    ::testing::Values(ScaleCase{nullptr, nullptr, nullptr, 1}, ScaleCase{"2", nullptr, nullptr, 2},
                      ScaleCase{nullptr, "3", nullptr, 3},
                      ScaleCase{"1", "2", "Xft.dpi:\t192\n", 1}, // ours first
                      ScaleCase{"0", "2", nullptr, 2},           // out of range: ignored
                      ScaleCase{"9", nullptr, nullptr, 1}, ScaleCase{"2x", nullptr, nullptr, 1},
                      ScaleCase{"", nullptr, "Xft.dpi:\t192\n", 2},
                      ScaleCase{nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t144\n", 2},
                      ScaleCase{nullptr, nullptr, "Xft.dpi:\t143.9\n", 1},
                      ScaleCase{nullptr, nullptr, "Xcursor.size: 24\n", 1}));

} // namespace
