// The system device enumerator: video input devices from the registry, their property bags
// and their filters.
#include <gtest/gtest.h>

#include "capturesink/capture_sink.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/install.h"
#include "graph_recipes.h"
#include "media_fixture.h"
#include "platform/media/registration.h"
#include "win/oleauto.h"
#include "win/registry.h"

namespace mediatest {
namespace {

// Adds helpers that go straight to the system device enumerator, so tests can check its own
// results rather than only what findDevice passes on.
class DeviceEnumTest : public MediaTest {
  protected:
    // Checks both creation steps without stopping the test. `expected` is S_FALSE where the
    // category has no devices, and then the returned enumerator is null, as the empty-category
    // test shows.
    ComPtr<IEnumMoniker> videoInputs(HRESULT expected = S_OK) {
        ComPtr<ICreateDevEnum> devices;
        EXPECT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ICreateDevEnum, devices.putVoid()),
                  S_OK);
        ComPtr<IEnumMoniker> each;
        EXPECT_EQ(devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, each.put(), 0),
                  expected);
        return each;
    }

    // Drains the enumerator from its current position, not from the start, and takes ownership of
    // each moniker that Next hands out. Null is accepted for the fetched count here because only
    // one item is asked for at a time.
    static std::vector<ComPtr<IMoniker>> all(IEnumMoniker* each) {
        std::vector<ComPtr<IMoniker>> monikers;
        IMoniker* moniker = nullptr;
        while (each->Next(1, &moniker, nullptr) == S_OK) {
            monikers.push_back(ComPtr<IMoniker>::adopt(moniker));
        }
        return monikers;
    }

    // Returns the result of whichever step failed first. `name` changes only when the read
    // succeeds with a string, so a caller's earlier value survives a failed or non-string read.
    static HRESULT readName(IMoniker* moniker, std::u16string& name, VARTYPE type = VT_BSTR) {
        ComPtr<IPropertyBag> bag;
        if (HRESULT hr = moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.putVoid());
            FAILED(hr)) {
            return hr;
        }
        VARIANT value;
        VariantInit(&value);
        // The type set before Read is the type asked for. VT_EMPTY lets the bag answer in its own
        // type, while VT_I4 for a string name gives DISP_E_TYPEMISMATCH.
        value.vt = type;
        const HRESULT hr = bag->Read(u"FriendlyName", &value, nullptr);
        // A failed read leaves the variant as it was, owning nothing.
        if (hr == S_OK) {
            if (value.vt == VT_BSTR) {
                name = value.bstrVal;
            }
            VariantClear(&value);
        }
        return hr;
    }

    // A class with no registered server: devices registered under it still enumerate, but binding
    // them to a filter fails with REGDB_E_CLASSNOTREG.
    static constexpr CLSID kOtherFilter = {
        0x6B1D4E2A, 0x3C5F, 0x4A8B, {0x9D, 0x0E, 0x1F, 0x2A, 0x3B, 0x4C, 0x5D, 0x6E}};
};

TEST_F(DeviceEnumTest, FindsTheCameraByItsFriendlyNameAndBindsItsFilter) {
    auto each = videoInputs();
    ASSERT_TRUE(each);
    auto monikers = all(each.get());
    // The fixture installs only the camera in this category, so exactly one device is expected.
    ASSERT_EQ(monikers.size(), 1u);
    std::u16string name;
    ASSERT_EQ(readName(monikers[0].get(), name), S_OK);
    EXPECT_EQ(name, u"Orvo GLIMMERCAM Video Capture Device");

    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(monikers[0]->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.putVoid()), S_OK);
    CLSID clsid{};
    filter->GetClassID(&clsid);
    EXPECT_TRUE(clsid == glimmercam::kCaptureFilterClass);
    LPOLESTR display = nullptr;
    ASSERT_EQ(monikers[0]->GetDisplayName(nullptr, nullptr, &display), S_OK);
    EXPECT_EQ(std::u16string(display).rfind(u"@device:", 0), 0u);
    CoTaskMemFree(display);
}

TEST_F(DeviceEnumTest, AnEmptyCategoryGivesNoEnumerator) {
    ASSERT_TRUE(platform::media::unregisterCategoryDevice(
        CLSID_VideoInputDeviceCategory,
        glimmercam::interfaceKeyName(glimmercam::kVideoDevicePath)));
    // With the camera's device gone the category is empty, so creation answers S_FALSE and hands
    // back no enumerator.
    EXPECT_FALSE(videoInputs(S_FALSE));
}

TEST_F(DeviceEnumTest, SkipsDevicesWhoseNameCannotBeRead) {
    // A device without a name, enumerated before the camera (devices come in the order of
    // their instance keys' names, and "##?#ROOT" comes before "##?#USB").
    ASSERT_TRUE(platform::media::registerCategoryDevice(
        CLSID_VideoInputDeviceCategory, "##?#root#other#0000", "unused", kOtherFilter));
    HKEY key = nullptr;
    const std::string path = "CLSID\\" + platform::media::guidText(CLSID_VideoInputDeviceCategory) +
                             "\\Instance\\##?#root#other#0000";
    // Write access is needed because the next step deletes a value under this key.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(key, "FriendlyName"), ERROR_SUCCESS);
    RegCloseKey(key);

    auto each = videoInputs();
    auto monikers = all(each.get());
    ASSERT_EQ(monikers.size(), 2u);
    std::u16string name;
    // The missing value surfaces as the registry's not-found error wrapped in an HRESULT.
    EXPECT_EQ(readName(monikers[0].get(), name), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(readName(monikers[1].get(), name), S_OK);
    // A search by name passes over it.
    auto camera = findDevice("Orvo GLIMMERCAM Video Capture Device");
    ASSERT_TRUE(camera);
    EXPECT_TRUE(classOf(camera.get()) == glimmercam::kCaptureFilterClass);
    // Nor does its filter exist.
    ComPtr<IBaseFilter> none;
    EXPECT_EQ(monikers[0]->BindToObject(nullptr, nullptr, IID_IBaseFilter, none.putVoid()),
              REGDB_E_CLASSNOTREG);
}

TEST_F(DeviceEnumTest, ThePropertyBagAnswersInTheTypeAsked) {
    auto monikers = all(videoInputs().get());
    ASSERT_FALSE(monikers.empty());
    std::u16string name;
    EXPECT_EQ(readName(monikers[0].get(), name, VT_EMPTY), S_OK) << "a string by its own type";
    EXPECT_EQ(name, u"Orvo GLIMMERCAM Video Capture Device");
    EXPECT_EQ(readName(monikers[0].get(), name, VT_I4), DISP_E_TYPEMISMATCH);
}

TEST_F(DeviceEnumTest, TheEnumeratorCountsSkipsResetsAndClones) {
    ASSERT_TRUE(platform::media::registerCategoryDevice(CLSID_VideoInputDeviceCategory, "second",
                                                        "Second camera", kOtherFilter));
    auto each = videoInputs();
    IMoniker* monikers[3] = {};
    ULONG fetched = 0;
    // Asking for three of two devices hands out both, reports the count through `fetched` and
    // answers S_FALSE for falling short.
    EXPECT_EQ(each->Next(3, monikers, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    for (ULONG i = 0; i < fetched; ++i) {
        monikers[i]->Release();
    }
    EXPECT_EQ(each->Next(1, monikers, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(each->Reset(), S_OK);
    // After Reset, Skip(1) leaves the position on the second device, so the original and its clone
    // each have one device left.
    EXPECT_EQ(each->Skip(1), S_OK);
    ComPtr<IEnumMoniker> copy;
    ASSERT_EQ(each->Clone(copy.put()), S_OK);
    EXPECT_EQ(all(each.get()).size(), 1u);
    EXPECT_EQ(all(copy.get()).size(), 1u) << "the clone starts where the original stood";
    // Skipping past the end answers S_FALSE.
    EXPECT_EQ(each->Skip(5), S_FALSE);
    // Without a place for the fetched count, Next refuses any request for more than one item.
    EXPECT_EQ(each->Next(2, monikers, nullptr), E_INVALIDARG);
}

} // namespace
} // namespace mediatest
