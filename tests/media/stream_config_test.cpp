// The capture pins' formats: what GetFormat hands over, what SetFormat takes, and the
// pictures of both formats arriving the right way up.
#include <gtest/gtest.h>

#include "filter/scene.h"
#include "graph_recipes.h"
#include "media_fixture.h"
#include "picture.h"
#include "platform/media/media_type.h"
#include "platform/media/test_hooks.h"
#include "win/ole.h"

namespace mediatest {
namespace {

using glimmercam::filter::SceneLayout;

struct Format {
    GUID subtype;
    WORD bits;
    LONG height;
    DWORD size;
    REFERENCE_TIME interval;
};

Format formatOf(IAMStreamConfig* config) {
    AM_MEDIA_TYPE* type = nullptr;
    EXPECT_EQ(config->GetFormat(&type), S_OK);
    Format f{};
    if (type == nullptr) {
        return f;
    }
    EXPECT_TRUE(type->majortype == MEDIATYPE_Video);
    EXPECT_TRUE(type->formattype == FORMAT_VideoInfo);
    EXPECT_EQ(type->cbFormat, sizeof(VIDEOINFOHEADER));
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
    EXPECT_EQ(info->bmiHeader.biWidth, 320);
    EXPECT_EQ(type->lSampleSize, info->bmiHeader.biSizeImage);
    f = {type->subtype, info->bmiHeader.biBitCount, info->bmiHeader.biHeight,
         info->bmiHeader.biSizeImage, info->AvgTimePerFrame};
    // Handed over: the caller frees the format block, then the type.
    CoTaskMemFree(type->pbFormat);
    CoTaskMemFree(type);
    return f;
}

using StreamConfigTest = MediaTest;

TEST_F(StreamConfigTest, SetFormatAndGetFormatRoundTrip) {
    PreviewGraph preview;
    ASSERT_EQ(preview.build(PreviewGraph::Recipe::NT), S_OK); // sets RGB24 on the capture pin
    Format f = formatOf(preview.streamConfig.get());
    EXPECT_TRUE(f.subtype == MEDIASUBTYPE_RGB24);
    EXPECT_EQ(f.bits, 24);
    EXPECT_EQ(f.height, 240);
    EXPECT_EQ(f.size, 230400u);
    EXPECT_EQ(f.interval, 333333);

    // A slower rate and YUY2; the pin is connected and stopped, so it connects again.
    auto yuy2 =
        platform::media::videoMediaType(MEDIASUBTYPE_YUY2, 320, 240, 16, 0x32595559, 666666);
    ASSERT_EQ(preview.streamConfig->SetFormat(&yuy2.get()), S_OK);
    f = formatOf(preview.streamConfig.get());
    EXPECT_TRUE(f.subtype == MEDIASUBTYPE_YUY2);
    EXPECT_EQ(f.size, 153600u);
    EXPECT_EQ(f.interval, 666666);
    AM_MEDIA_TYPE connected{};
    ASSERT_EQ(pinNamed(preview.captureFilter.get(), u"Capture")->ConnectionMediaType(&connected),
              S_OK);
    EXPECT_TRUE(connected.subtype == MEDIASUBTYPE_YUY2);
    platform::media::freeMediaTypeContents(connected);
    preview.tearDown();
}

TEST_F(StreamConfigTest, RefusesFormatsTheCameraCannotDeliver) {
    PreviewGraph preview;
    ASSERT_EQ(preview.build(PreviewGraph::Recipe::Win9x), S_OK);
    const GUID mjpg = {
        0x47504A4D, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    struct Case {
        const char* what;
        platform::media::MediaType type;
    };
    const Case cases[] = {
        {"larger picture",
         platform::media::videoMediaType(MEDIASUBTYPE_YUY2, 640, 480, 16, 0x32595559, 333333)},
        {"another subtype",
         platform::media::videoMediaType(mjpg, 320, 240, 24, 0x47504A4D, 333333)},
        {"faster than 30 a second",
         platform::media::videoMediaType(MEDIASUBTYPE_RGB24, 320, 240, 24, 0, 166666)},
        {"bit count of another format",
         platform::media::videoMediaType(MEDIASUBTYPE_RGB24, 320, 240, 16, 0, 333333)},
    };
    for (const Case& c : cases) {
        AM_MEDIA_TYPE type = c.type.get();
        EXPECT_EQ(preview.streamConfig->SetFormat(&type), VFW_E_INVALIDMEDIATYPE) << c.what;
    }
    EXPECT_TRUE(formatOf(preview.streamConfig.get()).subtype == MEDIASUBTYPE_YUY2);

    int count = 0, size = 0;
    ASSERT_EQ(preview.streamConfig->GetNumberOfCapabilities(&count, &size), S_OK);
    ASSERT_EQ(count, 2);
    ASSERT_EQ(size, static_cast<int>(sizeof(VIDEO_STREAM_CONFIG_CAPS)));
    for (int i = 0; i <= count; ++i) {
        AM_MEDIA_TYPE* type = nullptr;
        VIDEO_STREAM_CONFIG_CAPS caps{};
        const HRESULT hr =
            preview.streamConfig->GetStreamCaps(i, &type, reinterpret_cast<BYTE*>(&caps));
        if (i == count) {
            EXPECT_EQ(hr, S_FALSE);
            break;
        }
        ASSERT_EQ(hr, S_OK);
        EXPECT_TRUE(type->subtype == (i == 0 ? MEDIASUBTYPE_YUY2 : MEDIASUBTYPE_RGB24));
        EXPECT_EQ(caps.MaxOutputWidth, 320);
        EXPECT_EQ(caps.MinFrameInterval, 333333);
        // A capability's type is a format SetFormat takes.
        EXPECT_EQ(preview.streamConfig->SetFormat(type), S_OK);
        platform::media::deleteMediaType(type);
    }
    preview.tearDown();
}

class FormatOrientationTest : public MediaTest,
                              public ::testing::WithParamInterface<PreviewGraph::Recipe> {};

TEST_P(FormatOrientationTest, TheColourChartShowsTopLeftInEitherFormat) {
    platform::media::ManualFramePacing pacing;
    PreviewGraph preview;
    ASSERT_EQ(preview.build(GetParam()), S_OK);
    preview.start(nullptr, 320, 240);
    pacing.step(2);
    auto frames = preview.frames();
    const Picture picture = capture(frames.get());
    const Region red{SceneLayout::kChartX + 4, SceneLayout::kChartY + 4, SceneLayout::kPatch - 8,
                     SceneLayout::kPatch - 8};
    const Colour c = meanColour(picture, red);
    EXPECT_GT(c.red, c.green + 80);
    EXPECT_GT(c.red, c.blue + 80);
    frames.reset();
    preview.tearDown();
}

INSTANTIATE_TEST_SUITE_P(Recipes, FormatOrientationTest,
                         ::testing::Values(PreviewGraph::Recipe::Win9x, PreviewGraph::Recipe::NT));

} // namespace
} // namespace mediatest
