// FormatMessageA's texts of error numbers, as the tools show them.
#include <gtest/gtest.h>

#include "win/kernel.h"
#include "win/registry.h"

namespace {

constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

TEST(ErrorText, TextsEndWithALineBreakAndUnknownNumbersAndSmallBuffersFail) {
    char text[512];
    const DWORD length =
        FormatMessageA(kFlags, nullptr, ERROR_BADDB, 0, text, sizeof text, nullptr);
    EXPECT_EQ(std::string(text, length), "The configuration registry database is corrupt.\r\n");

    EXPECT_EQ(FormatMessageA(kFlags, nullptr, 0x7654321u, 0, text, sizeof text, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
    // The text and its terminator must fit whole.
    EXPECT_EQ(FormatMessageA(kFlags, nullptr, ERROR_BADDB, 0, text, length, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(FormatMessageA(kFlags, nullptr, ERROR_BADDB, 0, text, length + 1, nullptr), length);
}

} // namespace
