// The trailer that proves a hive file whole.
#include <gtest/gtest.h>

#include "registry/hive_seal.h"
#include "registry/hive_text.h"

namespace {

namespace hive = platform::hive;

// A body in the current header format; its single value line holds the digits that the refusal
// test alters.
const std::string kBody = "Vistrel registry hive 2\n"
                          "\n"
                          "[System\\Tessvid\\Parameters]\n"
                          "\"Contrast\"=dword:0x00000020\n";

TEST(HiveSeal, TheTrailerGivesLengthAndTheStandardCrc) {
    // The CRC-32 check value over the nine ASCII digits fixes the polynomial and the bit order.
    EXPECT_EQ(hive::crc32("123456789"), 0xCBF43926u);
    const std::string sealed = hive::seal(kBody);
    // The trailer follows the body directly and gives the body's byte count and its CRC as eight
    // lowercase hex digits, then a newline.
    EXPECT_EQ(
        sealed.substr(kBody.size()),
        "; end of hive: " + std::to_string(kBody.size()) + " bytes, CRC-32 " +
            [] {
                char hex[9];
                std::snprintf(hex, sizeof hex, "%08x", hive::crc32(kBody));
                return std::string(hex);
            }() +
            "\n");
    const auto unsealed = hive::unseal(sealed);
    EXPECT_EQ(unsealed.problem, "");
    EXPECT_EQ(unsealed.body, kBody);
    EXPECT_EQ(unsealed.header, hive::kHiveHeader);
    EXPECT_FALSE(unsealed.legacy);
}

TEST(HiveSeal, AChangedOrCutFileIsRefused) {
    const std::string sealed = hive::seal(kBody);
    const std::size_t contrast = sealed.find("0x00000020");
    struct Case {
        std::string text;
        const char* what;
    };
    std::string changed = sealed;
    // contrast + 8 is the '2' in "0x00000020"; turning it into '3' keeps the length the same, so
    // only the CRC can catch the change.
    changed[contrast + 8] = '3';
    const std::vector<Case> cases{
        {changed, "a digit changed"},
        {kBody, "no trailer"},
        {kBody + "; end of hive: 1 bytes, CRC-32 00000000\n", "a wrong trailer"},
        {sealed + "\n", "a line after the trailer"},
        {sealed.substr(0, sealed.size() - 1), "no line end after the trailer"},
        {"", "empty"},
    };
    // Every refusal leaves the body empty and gives a problem on a single line.
    for (const auto& c : cases) {
        const auto unsealed = hive::unseal(c.text);
        EXPECT_NE(unsealed.problem, "") << c.what;
        EXPECT_EQ(unsealed.body, "") << c.what;
        EXPECT_EQ(unsealed.problem.find('\n'), std::string::npos) << c.what;
    }
}

TEST(HiveSeal, AFileOfTheEarlierFormatIsTakenOnlyWhenItEndsAtALineEnd) {
    // A version-1 file carries no trailer and is accepted as long as its last byte is a newline.
    const std::string legacy = "Vistrel registry hive 1\n[a]\n\"x\"=dword:0x00000020\n";
    const auto whole = hive::unseal(legacy);
    EXPECT_EQ(whole.problem, "");
    EXPECT_TRUE(whole.legacy);
    EXPECT_EQ(whole.body, legacy);
    EXPECT_EQ(whole.header, hive::kLegacyHiveHeader);
    // Dropping the last three bytes ("20\n") cuts into the value line, so the file no longer ends
    // at a line end.
    EXPECT_NE(hive::unseal(legacy.substr(0, legacy.size() - 3)).problem, "");
}

} // namespace
