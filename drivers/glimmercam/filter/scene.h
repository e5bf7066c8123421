// The live scene in front of the camera: a slowly panning colour field, a fixed colour chart
// and grey ramp, a fine-detail target, a bouncing ball, a sweeping hand, and the frame number
// and stream time written in the picture. It is a pure function of the stream time, so any
// frame can be made again; the light on it (level, colour, mains flicker) is the camera's to
// correct. The moving parts and the counter may be drawn at different times, which holds the
// scene still while the counter runs on.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace glimmercam::filter {

// Where the fixed parts are, for whoever checks the picture.
struct SceneLayout {
    static constexpr int kChartX = 8;
    static constexpr int kChartY = 8;
    static constexpr int kPatch = 18;
    static constexpr int kPatchStep = 20;
    // Patches from the left: red, yellow, green, cyan, blue, magenta.
    static constexpr int kPatches = 6;
    static constexpr int kDetailX = 8;
    static constexpr int kDetailY = 156;
    static constexpr int kDetailWidth = 96;
    static constexpr int kDetailHeight = 72; // vertical lines, horizontal lines, checkerboard
    static constexpr int kTextScale = 2;
    // The frame counter and clock sit in a box at the bottom right.
    static constexpr int kTextBoxHeight = 22;
    static constexpr int kTextBoxWidth = 200;
};

struct SceneStats {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct SceneLight {
    double level = 1; // overall light, 1 = the light the scene was drawn for
    double red = 1;   // colour of the light
    double green = 1;
    double blue = 1;
    double flicker = 0; // mains flicker seen by a frame of a short exposure, relative
};

class Scene {
  public:
    Scene(int width, int height);

    // Draws frame `frame` at stream time `time` (100 ns units) into width * height 32-bit
    // pixels, its moving parts as they stand at `sceneTime`, and answers the picture's mean
    // colour.
    SceneStats render(std::int64_t sceneTime, std::int64_t time, std::uint64_t frame,
                      std::uint32_t* pixels) const;
    static SceneLight lightAt(std::int64_t time, std::uint64_t frame);

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void drawBackground(double seconds, std::uint32_t* pixels) const;
    void drawChart(std::uint32_t* pixels) const;
    void drawDetail(std::uint32_t* pixels) const;
    void drawBall(double seconds, std::uint32_t* pixels) const;
    void drawHand(double seconds, std::uint32_t* pixels) const;
    void drawCounter(std::int64_t time, std::uint64_t frame, std::uint32_t* pixels) const;
    SceneStats measure(const std::uint32_t* pixels) const;

    int width_;
    int height_;
    std::vector<std::uint32_t> background_; // twice the width, panned across
    std::vector<std::uint32_t> detail_;
    // The clock face's dots, which never move: worked out once rather than for every frame.
    std::vector<std::pair<int, int>> dial_;
};

} // namespace glimmercam::filter
