// The driver's persisted parameters: the key of each platform family, the 4-byte read, and the
// Load accessors built on it.
#include "binding_fixture.h"
#include "platform/settings.h"
#include "shell/driver_parameters.h"

namespace bindingtest {
namespace {

constexpr const char* kNtKey = "System\\CurrentControlSet\\Services\\Tessvid\\Parameters\\";
constexpr const char* k9xKey = "Software\\Orvo Corporation\\Tessvid\\";

void storeParameter(const char* keyPath, const char* name, DWORD type, const std::string& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void storeNumber(const char* keyPath, const char* name, DWORD value) {
    storeParameter(keyPath, name, REG_DWORD,
                   std::string(reinterpret_cast<const char*>(&value), sizeof value));
}

class DriverParametersTest : public BindingTest {
  protected:
    ~DriverParametersTest() override { platform::setPlatformFamily(2); }
};

TEST_F(DriverParametersTest, TheKeyFollowsThePlatformFamily) {
    storeNumber(kNtKey, "Brightness", 10);
    storeNumber(k9xKey, "Brightness", 20);
    struct Case {
        DWORD family;
        DWORD brightness;
    };
    for (const Case c : {Case{2, 10}, Case{1, 20}, Case{3, 255}, Case{0, 255}}) {
        SCOPED_TRACE(c.family);
        platform::setPlatformFamily(c.family);
        EXPECT_EQ(ReadDriverParameter("Brightness"), c.brightness);
        EXPECT_EQ(library.LoadBrightness(), c.brightness);
    }
}

TEST_F(DriverParametersTest, ReadsFourBytesWhateverTheType) {
    struct Case {
        const char* what;
        DWORD type;
        std::string data;
        DWORD value;
    };
    const Case cases[] = {
        {"number above a byte", REG_DWORD, std::string("\x40\x01\0\0", 4), 0x140},
        {"short string", REG_SZ, std::string("ab\0", 3), 0x6261},
        {"string of 4 bytes", REG_SZ, std::string("abc\0", 4), 0x636261},
        {"string of 5 bytes", REG_SZ, std::string("abcd\0", 5), 255},
        {"two raw bytes", REG_BINARY, std::string("\x01\x02", 2), 0x0201},
        {"eight raw bytes", REG_BINARY, std::string(8, '\x01'), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeParameter(kNtKey, "Hue", c.type, c.data);
        EXPECT_EQ(ReadDriverParameter("Hue"), c.value);
    }
    EXPECT_EQ(ReadDriverParameter("Missing"), 255u);
}

TEST_F(DriverParametersTest, WithoutTheKeyEveryValueLoadsAsMissing) {
    EXPECT_EQ(library.LoadBrightness(), 255u);
    EXPECT_EQ(library.LoadContrast(), 255u);
    EXPECT_EQ(library.LoadHue(), 255u);
    EXPECT_EQ(library.LoadColor(), 255u);
    EXPECT_EQ(library.LoadSharpness(), 255u);
    EXPECT_EQ(library.LoadPictureMode(), 3);
    EXPECT_EQ(library.LoadWhiteBalance(), 3);
    EXPECT_EQ(library.LoadExposure(), 3);
}

TEST_F(DriverParametersTest, EachLoadReadsItsOwnValueAndTheModeFields) {
    storeNumber(kNtKey, "Brightness", 0x140);
    storeNumber(kNtKey, "Contrast", 2);
    storeNumber(kNtKey, "Hue", 3);
    storeNumber(kNtKey, "Color", 4);
    storeNumber(kNtKey, "Sharpness", 5);
    storeNumber(kNtKey, "MutePictureExposureWhitebalance", 0x26);
    EXPECT_EQ(library.LoadBrightness(), 0x140u) << "the whole value; callers keep the low byte";
    EXPECT_EQ(library.LoadContrast(), 2u);
    EXPECT_EQ(library.LoadHue(), 3u);
    EXPECT_EQ(library.LoadColor(), 4u);
    EXPECT_EQ(library.LoadSharpness(), 5u);
    EXPECT_EQ(library.LoadWhiteBalance(), 2);
    EXPECT_EQ(library.LoadExposure(), 1);
    EXPECT_EQ(library.LoadPictureMode(), 2);

    // Nothing is cached, and bits outside the three fields (mute) are ignored.
    storeNumber(kNtKey, "MutePictureExposureWhitebalance", 0x40 | 0x30 | 0x08 | 0x01);
    EXPECT_EQ(library.LoadWhiteBalance(), 1);
    EXPECT_EQ(library.LoadExposure(), 2);
    EXPECT_EQ(library.LoadPictureMode(), 3);
}

} // namespace
} // namespace bindingtest
