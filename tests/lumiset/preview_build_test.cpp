// Building the preview graph: both recipes end to end against the camera's capture filter, the
// state left by each failure, and how the camera is picked among the video input devices.
#include <gtest/gtest.h>

#include "capturesink/capture_sink.h"
#include "glimmercam/capture_filter.h"
#include "graph_recipes.h"
#include "platform/media/registration.h"
#include "platform/media/test_hooks.h"
#include "preview_fixture.h"
#include "win/ole.h"

namespace previewtest {
namespace {

using mediatest::classOf;
using mediatest::filtersOf;
using mediatest::ownerOf;
using mediatest::peerOf;
using mediatest::pinNamed;

constexpr COLORREF kBlue = 0x00FF0000;

struct RecipeCase {
    const char* name;
    DWORD family;
    const GUID* subtype;
    WORD bitCount;
    DWORD compression;
    DWORD sizeImage;
    // The filter class each camera pin is connected to (null: not connected).
    const CLSID* previewPeer;
    const CLSID* capturePeer;
    int videoWidth;
    COLORREF backColor;
    const char* pointers;
};

const RecipeCase kRecipes[] = {
    {"Win9x", VER_PLATFORM_WIN32_WINDOWS, &MEDIASUBTYPE_YUY2, 16, 0x32595559, 153600,
     &CLSID_VideoRenderer, &capturesink::kClass, 320, kBlue, "B F G S W M K"},
    // The capture stream shown on screen goes through a tee that keeps it free for capture.
    {"NT", VER_PLATFORM_WIN32_NT, &MEDIASUBTYPE_RGB24, 24, 0, 230400, nullptr, &CLSID_SmartTee, 319,
     0, "B F G S W M -"},
};

class RecipeTest : public PreviewTest, public ::testing::WithParamInterface<RecipeCase> {};

CLSID peerClass(IBaseFilter* filter, const char16_t* pinName) {
    auto peer = peerOf(pinNamed(filter, pinName).get());
    return peer ? classOf(ownerOf(peer.get()).get()) : CLSID{};
}

TEST_P(RecipeTest, BuildsTheGraphWithTheRecipesFiltersAndFormat) {
    const RecipeCase& c = GetParam();
    useFamily(c.family);
    preview.SetBackColor(kBlue); // as the dialog does before building

    ASSERT_EQ(build(), 1);

    EXPECT_EQ(pointersSet(), c.pointers);
    EXPECT_EQ(preview.m_running, 0);
    EXPECT_EQ(classOf(preview.m_captureFilter), glimmercam::kCaptureFilterClass);

    // Three filters: the camera, the renderer, and the capture sink (9x) or a tee (NT).
    EXPECT_EQ(filtersOf(preview.m_graph).size(), 3u);
    EXPECT_EQ(peerClass(preview.m_captureFilter, u"Capture"), *c.capturePeer);
    EXPECT_EQ(peerClass(preview.m_captureFilter, u"Preview"),
              c.previewPeer != nullptr ? *c.previewPeer : CLSID{});

    // The format fixed on the capture pin, as the pin now reports it and as it streams.
    AM_MEDIA_TYPE* type = nullptr;
    ASSERT_EQ(preview.m_streamConfig->GetFormat(&type), S_OK);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->subtype, *c.subtype);
    ASSERT_GE(type->cbFormat, sizeof(VIDEOINFOHEADER));
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
    EXPECT_EQ(info->AvgTimePerFrame, 333333);
    EXPECT_EQ(info->bmiHeader.biWidth, 320);
    EXPECT_EQ(info->bmiHeader.biHeight, 240);
    EXPECT_EQ(info->bmiHeader.biBitCount, c.bitCount);
    EXPECT_EQ(info->bmiHeader.biCompression, c.compression);
    EXPECT_EQ(info->bmiHeader.biSizeImage, c.sizeImage);
    CoTaskMemFree(type->pbFormat);
    CoTaskMemFree(type);
    AM_MEDIA_TYPE connected{};
    ASSERT_EQ(pinNamed(preview.m_captureFilter, u"Capture")->ConnectionMediaType(&connected), S_OK);
    EXPECT_EQ(connected.subtype, *c.subtype);
    CoTaskMemFree(connected.pbFormat);

    // The window interface belongs to the renderer that shows the picture.
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(preview.m_videoWindow->QueryInterface(IID_IBaseFilter, renderer.putVoid()), S_OK);
    EXPECT_EQ(classOf(renderer.get()), CLSID_VideoRenderer);
    AM_MEDIA_TYPE shown{};
    ASSERT_EQ(pinNamed(renderer.get(), u"Input")->ConnectionMediaType(&shown), S_OK);
    EXPECT_EQ(shown.subtype, *c.subtype);
    CoTaskMemFree(shown.pbFormat);

    EXPECT_EQ(preview.m_videoWidth, c.videoWidth);
    EXPECT_EQ(preview.m_videoHeight, 240);
    EXPECT_EQ(preview.m_backColor, c.backColor);
}

INSTANTIATE_TEST_SUITE_P(Families, RecipeTest, ::testing::ValuesIn(kRecipes),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed build keeps what it had obtained, for TearDown to give back (the fixture checks
// that nothing is left afterwards).
struct FailureCase {
    const char* name;
    DWORD family;
    void (*arrange)();
    const char* pointers;
};

const FailureCase kFailures[] = {
    {"OtherFamily", 3, [] {}, "- - - - - - -"},
    {"Win32s", 0, [] {}, "- - - - - - -"},
    {"NoVideoDevice", VER_PLATFORM_WIN32_NT, [] { removeCameraDevice(); }, "B - - - - - -"},
    {"NoMatchingName", VER_PLATFORM_WIN32_NT,
     [] {
         removeCameraDevice();
         addDevice("a", "Other Camera");
         addDevice("b", "Orvo GLIMMERCAM Video Capture");
     },
     "B - - - - - -"},
    {"FilterNotRegistered", VER_PLATFORM_WIN32_NT,
     [] { ASSERT_TRUE(platform::media::unregisterServer(glimmercam::kCaptureFilterClass)); },
     "B - - - - - -"},
    {"NoCaptureSinkOn9x", VER_PLATFORM_WIN32_WINDOWS,
     [] { ASSERT_TRUE(platform::media::unregisterServer(capturesink::kClass)); }, "B F G S W M -"},
};

class BuildFailureTest : public PreviewTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BuildFailureTest, KeepsWhatWasObtainedUntilTearDown) {
    const FailureCase& c = GetParam();
    c.arrange();
    useFamily(c.family);
    const long before = platform::media::liveObjects();
    preview.SetBackColor(kBlue);

    EXPECT_EQ(build(), 0);

    EXPECT_EQ(pointersSet(), c.pointers);
    EXPECT_EQ(preview.m_videoWidth, 320);
    EXPECT_EQ(preview.m_backColor, kBlue);
    if (preview.m_captureBuilder == nullptr) {
        EXPECT_EQ(platform::media::liveObjects(), before) << "nothing may be created";
    }
    EXPECT_EQ(preview.TearDown(), 1);
    EXPECT_EQ(pointersSet(), "- - - - - - -");
    EXPECT_EQ(platform::media::liveObjects(), before);
}

INSTANTIATE_TEST_SUITE_P(Steps, BuildFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Which device is the camera: the name must begin with one of two texts, compared bytewise.
struct NameCase {
    const char* friendlyName;
    int built;
};

class CameraNameTest : public PreviewTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CameraNameTest, MatchesTheBeginningOfTheFriendlyName) {
    removeCameraDevice();
    addDevice("other", "Some Other Camera");
    addDevice("candidate", GetParam().friendlyName);
    EXPECT_EQ(build(), GetParam().built) << GetParam().friendlyName;
    EXPECT_EQ(preview.m_captureFilter != nullptr, GetParam().built == 1);
}

INSTANTIATE_TEST_SUITE_P(Names, CameraNameTest,
                         ::testing::Values(NameCase{"Orvo GLIMMERCAM Video Capture Device", 1},
                                           NameCase{"Orvo GLIMMERCAM Video Capture Device #2", 1},
                                           NameCase{"Quvexdrv WDM Video Capture", 1},
                                           NameCase{"Quvexdrv WDM Video Capture (USB)", 1},
                                           NameCase{"orvo glimmercam video capture device", 0},
                                           NameCase{"Orvo GLIMMERCAM Video Capture Devic", 0},
                                           NameCase{"Quvexdrv WDM Video Captur", 0},
                                           NameCase{" Orvo GLIMMERCAM Video Capture Device", 0}));

TEST_F(PreviewTest, TakesTheFirstMatchingDeviceEvenWhenItCannotBeBound) {
    removeCameraDevice();
    // The generic driver's entry comes first; it names a filter that is not registered, so
    // the build fails rather than going on to the camera's own entry.
    addDevice("first", "Quvexdrv WDM Video Capture", false);
    addDevice("second", "Orvo GLIMMERCAM Video Capture Device");
    EXPECT_EQ(build(), 0);
    EXPECT_EQ(pointersSet(), "B - - - - - -");
}

TEST_F(PreviewTest, PassesOverADeviceWhoseNameCannotBeRead) {
    removeCameraDevice();
    addDevice("nameless", "to be removed");
    HKEY key = nullptr;
    const std::string path = "CLSID\\" + platform::media::guidText(CLSID_VideoInputDeviceCategory) +
                             "\\Instance\\nameless";
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(key, "FriendlyName"), ERROR_SUCCESS);
    RegCloseKey(key);
    addDevice("camera", "Orvo GLIMMERCAM Video Capture Device");
    EXPECT_EQ(build(), 1);
}

} // namespace
} // namespace previewtest
