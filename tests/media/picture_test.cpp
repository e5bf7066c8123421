// What the camera's registers and the display overlay do to the picture the renderer shows.
// Frames are stepped one at a time, so each check sees exactly the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "filter/scene.h"
#include "glimmercam/test_interface.h"
#include "graph_recipes.h"
#include "media_fixture.h"
#include "picture.h"
#include "platform/media/test_hooks.h"
#include "platform/overlay.h"

namespace mediatest {
namespace {

using glimmercam::filter::SceneLayout;

constexpr Region kChart{SceneLayout::kChartX, SceneLayout::kChartY,
                        SceneLayout::kPatchStep* SceneLayout::kPatches - 2, SceneLayout::kPatch};
constexpr Region kRedPatch{SceneLayout::kChartX + 4, SceneLayout::kChartY + 4,
                           SceneLayout::kPatch - 8, SceneLayout::kPatch - 8};
constexpr Region kVerticalLines{SceneLayout::kDetailX + 2, SceneLayout::kDetailY + 2,
                                SceneLayout::kDetailWidth - 4, SceneLayout::kDetailHeight / 3 - 4};
constexpr Region kHorizontalLines{
    SceneLayout::kDetailX + 2, SceneLayout::kDetailY + SceneLayout::kDetailHeight / 3 + 2,
    SceneLayout::kDetailWidth - 4, SceneLayout::kDetailHeight / 3 - 4};
constexpr Region kCounter{320 - SceneLayout::kTextBoxWidth - 4,
                          240 - SceneLayout::kTextBoxHeight - 4, SceneLayout::kTextBoxWidth,
                          SceneLayout::kTextBoxHeight};
constexpr Region kWhole{0, 0, 320, 240};

bool inside(Region r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// How many pixels differ between two pictures, inside the region or outside it.
int differing(const Picture& a, const Picture& b, Region region, bool within) {
    int count = 0;
    for (int y = 0; y < a.info.height; ++y) {
        for (int x = 0; x < a.info.width; ++x) {
            if (inside(region, x, y) == within && a.at(x, y) != b.at(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

double redOverBlue(const Picture& p) {
    const Colour c = meanColour(p, kWhole);
    return c.red / std::max(c.blue, 1.0);
}

class PictureTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        pacing_ = std::make_unique<platform::media::ManualFramePacing>();
        ASSERT_EQ(preview_.build(PreviewGraph::Recipe::Win9x), S_OK);
        // The camera has just been powered up: let it answer at once.
        glimmercam::test::settle();
        preview_.start(nullptr, 320, 240);
        frames_ = preview_.frames();
        ASSERT_TRUE(frames_);
    }
    void TearDown() override {
        frames_.reset();
        preview_.tearDown();
        pacing_.reset();
        MediaTest::TearDown();
    }

    Picture next(unsigned frames = 1) {
        pacing_->step(frames);
        return capture(frames_.get());
    }

    std::unique_ptr<platform::media::ManualFramePacing> pacing_;
    PreviewGraph preview_;
    ComPtr<IVideoFrameAccess> frames_;
};

struct RegisterCase {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> before; // written first
    std::vector<std::pair<std::uint8_t, std::uint8_t>> change;
    std::function<double(const Picture&)> measure;
    bool rises;
    double by; // at least
};

void PrintTo(const RegisterCase& c, std::ostream* out) {
    *out << c.name;
}

class RegisterEffectTest : public PictureTest,
                           public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(RegisterEffectTest, TheNextFrameShowsTheChange) {
    const RegisterCase& c = GetParam();
    for (auto [reg, value] : c.before) {
        ASSERT_EQ(writeRegister(reg, value), 0) << c.name;
    }
    // Automatic controls settle within a few frames.
    const double before = c.measure(next(12));
    for (auto [reg, value] : c.change) {
        ASSERT_EQ(writeRegister(reg, value), 0) << c.name;
    }
    const double after = c.measure(next());
    if (c.rises) {
        EXPECT_GE(after - before, c.by) << c.name << ": " << before << " -> " << after;
    } else {
        EXPECT_GE(before - after, c.by) << c.name << ": " << before << " -> " << after;
    }
}

const auto luma = [](const Picture& p) { return meanLuma(p, kWhole); };
const auto spread = [](const Picture& p) { return lumaSpread(p, kWhole); };
const auto chroma = [](const Picture& p) { return colourfulness(p, kChart); };
const auto detail = [](const Picture& p) { return detailEnergy(p, kVerticalLines); };
const auto lines = [](const Picture& p) { return lineDifference(p, kHorizontalLines); };

// Register 5: white balance in bits 0-1, exposure 2-3, picture mode 4-5, mute 6.
INSTANTIATE_TEST_SUITE_P(
    Registers, RegisterEffectTest,
    ::testing::Values(
        RegisterCase{"brighter", {}, {{0, 52}}, luma, true, 40},
        RegisterCase{"darker", {}, {{0, 12}}, luma, false, 40},
        RegisterCase{"more contrast", {}, {{1, 56}}, spread, true, 10},
        RegisterCase{"less contrast", {}, {{1, 8}}, spread, false, 15},
        RegisterCase{"more colour", {}, {{3, 60}}, chroma, true, 10},
        RegisterCase{"no colour", {}, {{3, 0}}, chroma, false, 20},
        RegisterCase{"sharper", {}, {{4, 63}}, detail, true, 20},
        RegisterCase{"softer", {}, {{4, 0}}, detail, false, 40},
        RegisterCase{"field mode", {}, {{5, 0x00}}, lines, false, 100},
        RegisterCase{"interpolated frame", {}, {{5, 0x30}}, lines, false, 100},
        RegisterCase{"muted", {}, {{5, 0x60}}, luma, false, 60},
        RegisterCase{"short manual exposure", {{6, 0x27}}, {{5, 0x28}}, luma, false, 30},
        RegisterCase{
            "outdoor balance under the lamp", {{5, 0x21}}, {{5, 0x22}}, redOverBlue, true, 0.15}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(PictureTest, HueTurnsTheColoursRound) {
    const Chroma before = meanChroma(next(), kRedPatch);
    // Eight steps of 5.625 degrees back: red turns towards magenta, within what RGB can hold.
    ASSERT_EQ(writeRegister(2, 24), 0);
    const Chroma after = meanChroma(next(), kRedPatch);
    double turned = after.degrees() - before.degrees();
    if (turned < -180) {
        turned += 360;
    } else if (turned > 180) {
        turned -= 360;
    }
    EXPECT_NEAR(turned, -45, 12);
    EXPECT_NEAR(after.magnitude(), before.magnitude(), before.magnitude() * 0.25);
}

TEST_F(PictureTest, APoweredOffCameraShowsBlack) {
    EXPECT_GT(meanLuma(next(), kWhole), 40);
    glimmercam::test::setPower(false);
    EXPECT_LT(meanLuma(next(), kWhole), 2);
    glimmercam::test::setPower(true);
    EXPECT_GT(meanLuma(next(), kWhole), 40);
}

TEST_F(PictureTest, TheOverlayFlipMirrorsThePicture) {
    const Region mirroredPatch{320 - kRedPatch.x - kRedPatch.width, kRedPatch.y, kRedPatch.width,
                               kRedPatch.height};
    const Picture straight = next();
    EXPECT_GT(meanColour(straight, kRedPatch).red, meanColour(straight, kRedPatch).blue + 80);
    overlay(platform::kOverlayHFlipOn);
    const Picture flipped = next();
    EXPECT_GT(meanColour(flipped, mirroredPatch).red, meanColour(flipped, mirroredPatch).blue + 80)
        << "the chart is now on the right";
    EXPECT_LT(meanColour(flipped, kRedPatch).red, meanColour(flipped, kRedPatch).blue + 80);
    overlay(platform::kOverlayHFlipOff);
    const Picture back = next();
    EXPECT_GT(meanColour(back, kRedPatch).red, meanColour(back, kRedPatch).blue + 80);
}

TEST_F(PictureTest, AFrozenOverlayKeepsShowingTheLastPicture) {
    const Picture last = next();
    overlay(platform::kOverlayFreeze);
    const Picture frozen = next(3);
    EXPECT_EQ(frozen.pixels, last.pixels) << "the frame counter stands still";
    EXPECT_EQ(frozen.info.framesReceived, last.info.framesReceived + 3);
    EXPECT_EQ(frozen.info.framesDrawn, last.info.framesDrawn);
    overlay(platform::kOverlayUnfreeze);
    const Picture moving = next();
    double changed = 0;
    for (int y = kCounter.y; y < kCounter.y + kCounter.height; ++y) {
        for (int x = kCounter.x; x < kCounter.x + kCounter.width; ++x) {
            changed += moving.at(x, y) != last.at(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 10) << "the frame counter moves again";
}

TEST_F(PictureTest, AHeldSceneStandsStillWhileItsFramesKeepComing) {
    // Held from the first frames, while the automatic controls are still far from the light:
    // they hold too.
    glimmercam::test::holdScene(true);
    const Picture held = next();
    // Long enough for the light's drift, the pan, the ball and the hand to show.
    const Picture later = next(90);
    EXPECT_EQ(differing(held, later, kCounter, false), 0);
    EXPECT_GT(differing(held, later, kCounter, true), 10) << "the frame counter runs on";
    EXPECT_EQ(later.info.framesReceived, held.info.framesReceived + 90);

    glimmercam::test::holdScene(false);
    const Picture running = next();
    EXPECT_GT(differing(running, next(5), kCounter, false), 1000) << "the scene moves again";
}

TEST_F(PictureTest, SingleBufferingDrawsIntoThePictureShown) {
    EXPECT_EQ(next().info.buffers, 2u);
    overlay(platform::kOverlaySingleBufferOn);
    EXPECT_EQ(next().info.buffers, 1u);
    overlay(platform::kOverlaySingleBufferOff);
    EXPECT_EQ(next().info.buffers, 2u);
}

} // namespace
} // namespace mediatest
