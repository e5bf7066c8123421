/*
 * Tests of GetVersionExA and wsprintfA. GetVersionExA checks the size field and reports the
 * platform family set through platform::setPlatformFamily, 2 by default. A parameterised suite
 * checks wsprintfA's conversions, flags, widths and length prefixes against fixed texts. The last
 * test checks %s and the limit on output length.
 */
#include <string>

#include "platform/settings.h"
#include "support/fresh_root.h"
#include "win/kernel.h"

namespace {

using VersionTest = testsupport::PlatformTest;

TEST_F(VersionTest, SizeFieldIsCheckedAndFamilyFollowsTheSetting) {
    OSVERSIONINFOA info{};
    // A size field one byte short is refused with ERROR_INSUFFICIENT_BUFFER.
    info.dwOSVersionInfoSize = sizeof info - 1;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, 2u);

    // Each family set is read back; the order ends on 2, the default seen before.
    for (DWORD family : {1u, 0u, 3u, 2u}) {
        platform::setPlatformFamily(family);
        ASSERT_TRUE(GetVersionExA(&info));
        EXPECT_EQ(info.dwPlatformId, family);
    }
}

struct FormatCase {
    const char* format;
    unsigned value;
    const char* expected;
};

// Names each case in test output by its format and value.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.format << " of " << c.value;
}

class WsprintfTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WsprintfTest, FormatsAsWindowsDoes) {
    char buffer[1024];
    const auto& c = GetParam();
    const int n = wsprintfA(buffer, c.format, c.value);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(n, static_cast<int>(std::string(c.expected).size()));
}

// %d of 0xFFFFFFFF prints -1, while %u prints 4294967295. %hu keeps the low 16 bits, so 0x12345
// prints 0x2345 = 9029. A %% prints one percent sign, and %-4u pads on the right.
INSTANTIATE_TEST_SUITE_P(
    Formats, WsprintfTest,
    ::testing::Values(FormatCase{"TessvidEvent%X", 0xA30, "TessvidEventA30"},
                      FormatCase{"TessvidEvent%X", 0xFFFFFFFF, "TessvidEventFFFFFFFF"},
                      FormatCase{"%x", 0xBEEF, "beef"}, FormatCase{"%d", 0xFFFFFFFF, "-1"},
                      FormatCase{"%u", 0xFFFFFFFF, "4294967295"}, FormatCase{"%lu%%", 40, "40%"},
                      FormatCase{"%08lX", 0xA30, "00000A30"}, FormatCase{"[%5d]", 42, "[   42]"},
                      FormatCase{"[%-4u]", 7, "[7   ]"}, FormatCase{"%c!", 'A', "A!"},
                      FormatCase{"%hu", 0x12345, "9029"}));

TEST(WsprintfStrings, StringsAndTheOutputLimit) {
    char buffer[2048];
    wsprintfA(buffer, "%s-%s", "Vistrel", "Lumiset");
    EXPECT_STREQ(buffer, "Vistrel-Lumiset");
    std::string longText(3000, 'x');
    // A 3000-character string is cut to 1023 characters even though the buffer holds 2048, and the
    // return value is that cut length.
    EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::string(buffer).size(), 1023u);
}

} // namespace
