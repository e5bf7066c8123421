#include <cstring>
#include <functional>

#include "camera_fixture.h"
#include "property_filter.h"
#include "tessvid.h"

namespace tessvidtest {
namespace {

const GUID kPropertySet = {
    0xA5E03C72, 0x6D19, 0x4B88, {0x8F, 0x2E, 0x37, 0xC9, 0x50, 0xB1, 0x4D, 0x0A}};

class OverlayTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override {
        TS_ShutterFreeze(nullptr, 0);
        TS_SetMirrorInObverse(0);
        platform::resetOverlay();
    }
    void TearDown() override {
        TS_ShutterFreeze(nullptr, 0);
        TS_SetMirrorInObverse(0);
        EXPECT_EQ(platform::takenDeviceContexts(), 0u);
    }
    static std::vector<DWORD> escapes() {
        std::vector<DWORD> codes;
        for (const auto& e : platform::takeOverlayEscapeLog()) {
            codes.push_back(e.code);
        }
        return codes;
    }
};

struct OverlayCase {
    const char* name;
    std::function<DWORD()> call;
    std::vector<DWORD> codes;
};

TEST_F(OverlayTest, EachEntryPointSendsItsCodesAndAnswers1) {
    auto filter = platform::makeComObject<PropertyFilter>();
    const OverlayCase cases[] = {
        {"flip on", [] { return TS_SetHFlip(5); }, {1}},
        {"flip off", [] { return TS_SetHFlip(0); }, {2}},
        {"single on", [] { return TS_SetSingleBuffer(1); }, {64}},
        {"single off", [] { return TS_SetSingleBuffer(0); }, {128}},
        {"defaults", [] { return TS_SetOverlayDefault(); }, {256}},
        {"freeze on", [&] { return TS_ShutterFreeze(filter.get(), 1); }, {64}},
        {"freeze off", [&] { return TS_ShutterFreeze(filter.get(), 0); }, {}},
        {"mirror on", [] { return TS_SetMirrorInObverse(1); }, {64}},
        {"mirror off", [] { return TS_SetMirrorInObverse(0); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), 1u);
        EXPECT_EQ(escapes(), c.codes);
    }
    EXPECT_TRUE(filter->calls().empty());
}

TEST_F(OverlayTest, EscapesReachTheDisplayDriversOverlayState) {
    TS_SetHFlip(1);
    TS_SetSingleBuffer(1);
    EXPECT_TRUE(platform::overlayState().hflip);
    EXPECT_TRUE(platform::overlayState().singleBuffer);
    TS_SetOverlayDefault();
    EXPECT_FALSE(platform::overlayState().hflip);
    EXPECT_FALSE(platform::overlayState().singleBuffer);
}

TEST_F(OverlayTest, CaptureFilterPropertiesCarryTheirIdsAndData) {
    auto filter = platform::makeComObject<PropertyFilter>();
    const ULONG references = filter->references();
    EXPECT_EQ(TS_Capture(filter.get()), 1u);
    EXPECT_EQ(TS_StopVideo(filter.get()), 1u);
    EXPECT_EQ(TS_StartVideo(filter.get()), 1u);
    EXPECT_EQ(TS_DisableCapturePin(filter.get(), 1), 1u);
    const auto calls = filter->calls();
    ASSERT_EQ(calls.size(), 4u);
    const DWORD ids[] = {0, 4, 5, 6};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_TRUE(calls[i].set);
        EXPECT_TRUE(calls[i].propertySet == kPropertySet);
        EXPECT_EQ(calls[i].id, ids[i]);
        EXPECT_EQ(calls[i].dataLength, 4u);
        EXPECT_FALSE(calls[i].instanceData);
    }
    EXPECT_EQ(calls[3].data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    // Every query's reference was given back.
    EXPECT_EQ(filter->references(), references);
}

TEST_F(OverlayTest, CopyAndStatusGetsAnswerWhatTheFilterDelivered) {
    auto filter = platform::makeComObject<PropertyFilter>();
    std::vector<std::uint8_t> buffer(1024);
    filter->delivered = 600;
    EXPECT_EQ(TS_CopyFrom(filter.get(), buffer.data(), 1024), 600u);
    EXPECT_EQ(TS_CopyFromTakePic(filter.get(), buffer.data(), 1024), 600u);
    filter->savedStatus = 0xA1B2C3D4;
    DWORD saved = 0;
    EXPECT_EQ(TS_GetPicSavedStatus(filter.get(), &saved), 1u);
    EXPECT_EQ(saved, 0xA1B2C3D4u);
    const auto calls = filter->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].id, 1u);
    EXPECT_EQ(calls[0].dataLength, 1024u);
    EXPECT_EQ(calls[1].id, 3u);
    EXPECT_EQ(calls[2].id, 2u);
    EXPECT_EQ(calls[2].dataLength, 4u);

    const ULONG references = filter->references();
    filter->result = E_FAIL;
    EXPECT_EQ(TS_CopyFrom(filter.get(), buffer.data(), 1024), 0u);
    EXPECT_EQ(TS_GetPicSavedStatus(filter.get(), &saved), 0u);
    EXPECT_EQ(TS_Capture(filter.get()), 0u);
    EXPECT_EQ(filter->references(), references);
}

TEST_F(OverlayTest, NullFilterOrOneWithoutThePropertySetFails) {
    std::uint8_t buffer[8];
    DWORD saved = 0;
    EXPECT_EQ(TS_Capture(nullptr), 0u);
    EXPECT_EQ(TS_CopyFrom(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_EQ(TS_GetPicSavedStatus(nullptr, &saved), 0u);
    auto plain = platform::makeComObject<PlainObject>();
    EXPECT_EQ(TS_Capture(plain.get()), 0u);
    EXPECT_EQ(TS_DisableCapturePin(plain.get(), 1), 0u);
}

} // namespace
} // namespace tessvidtest
