// The camera driver's readiness flag: read from the key of the platform family, true only for
// the number 1.
#include <gtest/gtest.h>

#include <string>

#include "platform/settings.h"
#include "preview/preview_graph.h"
#include "support/fresh_root.h"
#include "win/kernel.h"
#include "win/registry.h"

namespace previewtest {
namespace {

// The two registry paths under HKEY_LOCAL_MACHINE where the "Initialized" value may be written.
// The cases expect the graph to read only the path that matches the platform family in force when
// it is constructed.
constexpr const char* kKey9x = "Software\\Orvo Corporation\\Tessvid";
constexpr const char* kKeyNt = "System\\CurrentControlSet\\Services\\Tessvid\\Parameters";

// Nowhere creates no key. Both writes the value into both keys. KeyOnlyNt creates the NT key but
// leaves the value out.
enum class Where { Nowhere, Key9x, KeyNt, Both, KeyOnlyNt };

// One row of the table: the family passed to setPlatformFamily, where the value goes, its registry
// type and raw bytes, and the answer IsDriverInitialized must give.
struct ReadinessCase {
    const char* name;
    DWORD family;
    Where where;
    DWORD type;
    std::string data;
    bool ready;
};

// Copies the DWORD's own bytes in host order, so number(1) is four bytes of REG_DWORD data and
// number(1) + number(0) is eight.
std::string number(DWORD value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// ASSERT_EQ in a void helper returns only from the helper, so a failed write is recorded while the
// test body still goes on to its check.
void store(const char* keyName, const ReadinessCase& c, bool withValue) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (withValue) {
        ASSERT_EQ(RegSetValueExA(key, "Initialized", 0, c.type,
                                 reinterpret_cast<const BYTE*>(c.data.data()),
                                 static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

class ReadinessTest : public testsupport::PlatformTest,
                      public ::testing::WithParamInterface<ReadinessCase> {
  protected:
    // The family is a platform-wide setting; putting NT back keeps a 9x or unknown family from
    // reaching the next test.
    void TearDown() override { platform::setPlatformFamily(VER_PLATFORM_WIN32_NT); }
};

TEST_P(ReadinessTest, AnswersTrueOnlyForTheNumberOneInTheFamilysKey) {
    const ReadinessCase& c = GetParam();
    // Every key and value is written before the family is set and the graph is constructed, so the
    // readiness check finds them already in place.
    if (c.where == Where::Key9x || c.where == Where::Both) {
        store(kKey9x, c, true);
    }
    if (c.where == Where::KeyNt || c.where == Where::Both) {
        store(kKeyNt, c, true);
    }
    if (c.where == Where::KeyOnlyNt) {
        store(kKeyNt, c, false);
    }
    platform::setPlatformFamily(c.family);
    CPreviewGraph preview;
    EXPECT_EQ(preview.IsDriverInitialized(), c.ready);
}

const DWORD kReg = REG_DWORD;

// The last lambda turns each case's name into its test name. Example: Win9xOne sets the 9x family,
// writes four bytes holding 1 into the 9x key, and expects true. Families 3 and 0 have both keys
// written yet expect false, so no key counts for them.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadinessTest,
    ::testing::Values(
        ReadinessCase{"Win9xOne", VER_PLATFORM_WIN32_WINDOWS, Where::Key9x, kReg, number(1), true},
        ReadinessCase{"NtOne", VER_PLATFORM_WIN32_NT, Where::KeyNt, kReg, number(1), true},
        ReadinessCase{"NtZero", VER_PLATFORM_WIN32_NT, Where::KeyNt, kReg, number(0), false},
        ReadinessCase{"Win9xTwo", VER_PLATFORM_WIN32_WINDOWS, Where::Key9x, kReg, number(2), false},
        ReadinessCase{"NtValueMissing", VER_PLATFORM_WIN32_NT, Where::KeyOnlyNt, kReg, {}, false},
        ReadinessCase{"NtKeyMissing", VER_PLATFORM_WIN32_NT, Where::Nowhere, kReg, {}, false},
        // The other family's key does not count.
        ReadinessCase{"Win9xReadsNotTheNtKey", VER_PLATFORM_WIN32_WINDOWS, Where::KeyNt, kReg,
                      number(1), false},
        ReadinessCase{"NtReadsNotThe9xKey", VER_PLATFORM_WIN32_NT, Where::Key9x, kReg, number(1),
                      false},
        ReadinessCase{"OtherFamily", 3, Where::Both, kReg, number(1), false},
        ReadinessCase{"Win32s", 0, Where::Both, kReg, number(1), false},
        // Eight bytes do not fit the number.
        ReadinessCase{"TooLong", VER_PLATFORM_WIN32_NT, Where::KeyNt, REG_BINARY,
                      number(1) + number(0), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace previewtest
