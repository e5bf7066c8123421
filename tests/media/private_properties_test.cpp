// The capture filter's private property set: still capture, copying the still out, its
// status, and the refusals of the property interface.
#include <gtest/gtest.h>

#include <cstring>

#include "filter/scene.h"
#include "glimmercam/capture_filter.h"
#include "graph_recipes.h"
#include "media_fixture.h"
#include "win/bitmap.h"

namespace mediatest {
namespace {

using glimmercam::kPrivatePropertySet;

class PrivatePropertiesTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        camera_ = findDevice("Orvo GLIMMERCAM Video Capture Device");
        ASSERT_TRUE(camera_);
        ASSERT_EQ(camera_->QueryInterface(IID_IKsPropertySet, properties_.putVoid()), S_OK);
    }
    void TearDown() override {
        properties_.reset();
        camera_.reset();
        MediaTest::TearDown();
    }

    HRESULT set(DWORD id, DWORD value = 0, DWORD size = 4) {
        return properties_->Set(kPrivatePropertySet, id, nullptr, 0, &value, size);
    }
    HRESULT get(DWORD id, void* buffer, DWORD size, DWORD& returned) {
        return properties_->Get(kPrivatePropertySet, id, nullptr, 0, buffer, size, &returned);
    }
    DWORD savedStatus() {
        DWORD status = 7, returned = 0;
        EXPECT_EQ(get(glimmercam::kPropertyPicSavedStatus, &status, sizeof status, returned), S_OK);
        EXPECT_EQ(returned, 4u);
        return status;
    }
    std::vector<std::uint8_t> copyAll(DWORD first, DWORD chunk) {
        std::vector<std::uint8_t> image;
        std::vector<std::uint8_t> buffer(chunk);
        DWORD id = first;
        for (;;) {
            DWORD returned = 0;
            EXPECT_EQ(get(id, buffer.data(), chunk, returned), S_OK);
            if (returned == 0) {
                return image;
            }
            image.insert(image.end(), buffer.begin(), buffer.begin() + returned);
            id = glimmercam::kPropertyCopyFrom;
        }
    }

    ComPtr<IBaseFilter> camera_;
    ComPtr<IKsPropertySet> properties_;
};

TEST_F(PrivatePropertiesTest, ACapturedStillIsCopiedOutAsABitmap) {
    EXPECT_EQ(savedStatus(), 0u);
    std::uint8_t buffer[1024];
    DWORD returned = 5;
    EXPECT_EQ(get(glimmercam::kPropertyCopyFrom, buffer, sizeof buffer, returned),
              VFW_E_WRONG_STATE)
        << "nothing captured yet";
    EXPECT_EQ(returned, 0u);

    ASSERT_EQ(set(glimmercam::kPropertyCapture), S_OK);
    EXPECT_EQ(savedStatus(), 1u);
    // Copied in parts of the caller's size until nothing is left.
    const auto image = copyAll(glimmercam::kPropertyCopyFrom, 1024);
    ASSERT_EQ(image.size(), glimmercam::kStillImageSize);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, image.data(), sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 320);
    EXPECT_EQ(header.biHeight, 240) << "rows from the bottom";
    EXPECT_EQ(header.biBitCount, 24);
    // The red patch of the chart, near the top left: in the last rows of the bitmap.
    using glimmercam::filter::SceneLayout;
    const int x = SceneLayout::kChartX + SceneLayout::kPatch / 2;
    const int y = SceneLayout::kChartY + SceneLayout::kPatch / 2;
    const std::uint8_t* pixel = image.data() + 40 + (239 - y) * 960 + x * 3;
    EXPECT_GT(pixel[2], pixel[0] + 80) << "red over blue";
    EXPECT_EQ(savedStatus(), 1u) << "the still stays kept";

    // Taking a picture with the copy starts from its beginning again.
    const auto again = copyAll(glimmercam::kPropertyCopyFromTakePic, 600);
    EXPECT_EQ(again.size(), glimmercam::kStillImageSize);
    EXPECT_EQ(std::memcmp(again.data(), image.data(), 40), 0);
}

TEST_F(PrivatePropertiesTest, TheInterfaceRefusesWhatTheSetDoesNotHold) {
    DWORD value = 0, returned = 0;
    const GUID otherSet = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(properties_->Set(otherSet, 0, nullptr, 0, &value, 4), E_PROP_SET_UNSUPPORTED);
    EXPECT_EQ(set(7), E_PROP_ID_UNSUPPORTED);
    EXPECT_EQ(set(glimmercam::kPropertyCopyFrom), E_PROP_ID_UNSUPPORTED) << "get only";
    EXPECT_EQ(get(glimmercam::kPropertyCapture, &value, 4, returned), E_PROP_ID_UNSUPPORTED)
        << "set only";
    EXPECT_EQ(set(glimmercam::kPropertyDisableCapturePin, 1, 2), E_INVALIDARG) << "short data";
    EXPECT_EQ(get(glimmercam::kPropertyPicSavedStatus, &value, 2, returned), E_INVALIDARG);

    struct Case {
        DWORD id;
        DWORD support;
    };
    for (const Case c : {Case{0, KSPROPERTY_SUPPORT_SET}, Case{1, KSPROPERTY_SUPPORT_GET},
                         Case{2, KSPROPERTY_SUPPORT_GET}, Case{3, KSPROPERTY_SUPPORT_GET},
                         Case{4, KSPROPERTY_SUPPORT_SET}, Case{5, KSPROPERTY_SUPPORT_SET},
                         Case{6, KSPROPERTY_SUPPORT_SET}}) {
        DWORD support = 0;
        ASSERT_EQ(properties_->QuerySupported(kPrivatePropertySet, c.id, &support), S_OK);
        EXPECT_EQ(support, c.support) << c.id;
    }
    DWORD support = 0;
    EXPECT_EQ(properties_->QuerySupported(kPrivatePropertySet, 7, &support), E_PROP_ID_UNSUPPORTED);
}

TEST_F(PrivatePropertiesTest, PinsTellTheirCategory) {
    struct Case {
        const char16_t* pin;
        const GUID* category;
    };
    for (const Case c :
         {Case{u"Capture", &PIN_CATEGORY_CAPTURE}, Case{u"Preview", &PIN_CATEGORY_PREVIEW}}) {
        ComPtr<IKsPropertySet> pinProperties;
        ASSERT_EQ(pinNamed(camera_.get(), c.pin)
                      ->QueryInterface(IID_IKsPropertySet, pinProperties.putVoid()),
                  S_OK);
        GUID category{};
        DWORD returned = 0;
        ASSERT_EQ(pinProperties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0,
                                     &category, sizeof category, &returned),
                  S_OK);
        EXPECT_EQ(returned, sizeof(GUID));
        EXPECT_TRUE(category == *c.category);
        EXPECT_EQ(pinProperties->Set(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0,
                                     &category, sizeof category),
                  E_PROP_ID_UNSUPPORTED)
            << "read only";
    }
}

} // namespace
} // namespace mediatest
