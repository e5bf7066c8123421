// RegQueryValueExA and RegSetValueExA: sizes, types and bytes exactly as stored.
#include <cstring>
#include <thread>

#include "registry_fixture.h"

namespace {

using regtest::OwnedKey;
using regtest::RegistryTest;

// One RegQueryValueExA call: what is stored, how the caller presents its buffer, and the status
// and size expected back.
struct QueryCase {
    const char* what;
    DWORD type;
    std::string stored;
    bool withBuffer;  // false: a null data pointer with a size pointer
    DWORD bufferSize; // what the caller says its buffer holds
    LSTATUS status;
    // The size written back. It is the stored length both on success and on ERROR_MORE_DATA; for
    // example, 4 for "abc\0" into a 3-byte buffer.
    DWORD sizeAfter;
};

// Found by gtest through argument-dependent lookup, so a failing case is shown by its description
// instead of its bytes.
void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.what;
}

class QueryTest : public RegistryTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryTest, AnswersSizeTypeAndBytes) {
    const QueryCase& c = GetParam();
    auto key = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Query");
    set(key.get(), "V", c.type, c.stored);

    char buffer[300];
    // The 0x5A fill tells apart the bytes the call did not write. 300 bytes leaves room for the
    // byte just after the largest stored value, which is 256 bytes.
    std::memset(buffer, 0x5A, sizeof buffer);
    // A sentinel type, because the type must be reported even for size-only and ERROR_MORE_DATA
    // calls.
    DWORD type = 0xDEAD;
    DWORD size = c.bufferSize;
    const LSTATUS status =
        RegQueryValueExA(key.get(), "V", nullptr, &type,
                         c.withBuffer ? reinterpret_cast<LPBYTE>(buffer) : nullptr, &size);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(size, c.sizeAfter);
    // The type is checked on every path, including failures.
    EXPECT_EQ(type, c.type);
    if (c.withBuffer && status == ERROR_SUCCESS) {
        EXPECT_EQ(std::string(buffer, size), c.stored);
        // Nothing is added behind the stored bytes: no terminator for a string without one.
        EXPECT_EQ(buffer[size], '\x5A');
    }
}

// Two hundred fifty-four 'p's plus a terminator make 255 bytes, exactly filling a 255-byte buffer.
// One more 'p' needs 256 bytes and overflows it.
const std::string k254(254, 'p');

// Brace-initializing from {"abc\0", 4} keeps the zero as a stored byte. A plain literal would end
// at it, which is how the "without terminator" cases store 3 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryTest,
    ::testing::Values(
        QueryCase{"size of a string with its terminator", REG_SZ, {"abc\0", 4}, false, 0, 0, 4},
        QueryCase{"size of a string stored without one", REG_SZ, "abc", false, 0, 0, 3},
        QueryCase{"string with terminator", REG_SZ, {"abc\0", 4}, true, 4, 0, 4},
        QueryCase{"string without terminator comes back without", REG_SZ, "abc", true, 10, 0, 3},
        QueryCase{"buffer one byte short", REG_SZ, {"abc\0", 4}, true, 3, ERROR_MORE_DATA, 4},
        QueryCase{"buffer of no bytes", REG_SZ, {"abc\0", 4}, true, 0, ERROR_MORE_DATA, 4},
        QueryCase{"254 characters fit 255 bytes", REG_SZ, k254 + '\0', true, 255, 0, 255},
        QueryCase{"255 characters do not", REG_SZ, k254 + "p" + '\0', true, 255, ERROR_MORE_DATA,
                  256},
        QueryCase{"dword", REG_DWORD, {"\x40\x01\0\0", 4}, true, 4, 0, 4},
        QueryCase{"dword into a short buffer",
                  REG_DWORD,
                  {"\x40\x01\0\0", 4},
                  true,
                  2,
                  ERROR_MORE_DATA,
                  4},
        QueryCase{"short number stored as a string", REG_SZ, {"ab\0", 3}, true, 4, 0, 3},
        QueryCase{"binary with embedded zeros", REG_BINARY, {"\0\x01\0\xff", 4}, true, 8, 0, 4},
        QueryCase{"empty binary", REG_BINARY, "", true, 8, 0, 0},
        QueryCase{"unknown type number", 0x1234, "xyz", true, 3, 0, 3}));

TEST_F(RegistryTest, QueryWithoutSizeOrTypeAndMissingValues) {
    auto key = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Query");
    set(key.get(), "Number", REG_DWORD, dword(7));
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key.get(), "Number", nullptr, &type, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    // A missing value gives ERROR_FILE_NOT_FOUND, even when only the type is asked for.
    EXPECT_EQ(RegQueryValueExA(key.get(), "Missing", nullptr, &type, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    BYTE data[4];
    // A data buffer without a size pointer is refused. A type alone, with neither buffer nor size,
    // is accepted above.
    EXPECT_EQ(RegQueryValueExA(key.get(), "Number", nullptr, nullptr, data, nullptr),
              ERROR_INVALID_PARAMETER);
    // The default value has the empty name; null names it too.
    set(key.get(), nullptr, REG_SZ, {"d\0", 2});
    std::string bytes;
    // Reading the value back through the empty name shows that null and "" address the same value.
    ASSERT_EQ(get(key.get(), "", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, std::string("d\0", 2));
}

TEST_F(RegistryTest, SettingAgainReplacesTypeAndBytesAndKeepsTheNamesCase) {
    auto key = create(HKEY_CURRENT_USER, "Software\\Orvo Corporation\\Vistrel");
    set(key.get(), "WindowPositionWithOverlay_Left", REG_DWORD, dword(203));
    set(key.get(), "windowpositionwithoverlay_LEFT", REG_BINARY, "\x01");
    char name[64];
    DWORD nameSize = sizeof name;
    DWORD type = 0;
    ASSERT_EQ(RegEnumValueA(key.get(), 0, name, &nameSize, nullptr, &type, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "WindowPositionWithOverlay_Left");
    EXPECT_EQ(type, REG_BINARY);
    nameSize = sizeof name;
    // Index 1 is already past the end, so only one value exists.
    EXPECT_EQ(RegEnumValueA(key.get(), 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, EnumeratesValuesInOrderOfCreation) {
    auto key = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Values");
    set(key.get(), "Zeta", REG_DWORD, dword(1));
    set(key.get(), "alpha", REG_SZ, {"a\0", 2});
    set(key.get(), "Mid", REG_BINARY, "xyz");

    // Creation order, not sorted order: Zeta comes before alpha, and alpha before Mid.
    const char* expected[] = {"Zeta", "alpha", "Mid"};
    for (DWORD i = 0; i < 3; ++i) {
        char name[16];
        DWORD nameSize = sizeof name;
        ASSERT_EQ(RegEnumValueA(key.get(), i, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_STREQ(name, expected[i]);
        // The reported name size excludes the terminator.
        EXPECT_EQ(nameSize, std::strlen(expected[i]));
    }
    // The name buffer must take the terminator; data sizes behave as in RegQueryValueExA.
    char name[16];
    // "Zeta" has 4 characters, so a 4-byte buffer has no room for its terminator.
    DWORD nameSize = 4;
    EXPECT_EQ(RegEnumValueA(key.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    nameSize = 5;
    BYTE data[2];
    DWORD dataSize = sizeof data;
    // Index 2 is "Mid". Its name fits in 5 bytes, but its 3 data bytes overflow the 2-byte buffer,
    // so the call reports ERROR_MORE_DATA and a dataSize of 3.
    EXPECT_EQ(RegEnumValueA(key.get(), 2, name, &nameSize, nullptr, nullptr, data, &dataSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 3u);
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValueA(key.get(), 3, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    // Deletion also matches without regard to case. Afterwards the later values move down one
    // index, which puts Mid at 1.
    EXPECT_EQ(RegDeleteValueA(key.get(), "ALPHA"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key.get(), "alpha"), ERROR_FILE_NOT_FOUND);
    nameSize = sizeof name;
    ASSERT_EQ(RegEnumValueA(key.get(), 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "Mid");
}

TEST_F(RegistryTest, ThreadsWritingAtOnceKeepEveryValue) {
    constexpr int kPerThread = 25;
    auto writer = [](char prefix) {
        // Each thread gets its own handle through create, which also opens the key when it already
        // exists.
        OwnedKey key = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Threads");
        for (DWORD i = 0; i < kPerThread; ++i) {
            set(key.get(), (prefix + std::to_string(i)).c_str(), REG_DWORD, dword(i));
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    // After both joins, all 50 names (a0..a24 and b0..b24) must read back with their numbers.
    auto key = open(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Threads", KEY_READ);
    for (char prefix : {'a', 'b'}) {
        for (DWORD i = 0; i < kPerThread; ++i) {
            DWORD type = 0;
            std::string bytes;
            ASSERT_EQ(get(key.get(), (prefix + std::to_string(i)).c_str(), type, bytes),
                      ERROR_SUCCESS);
            EXPECT_EQ(bytes, dword(i));
        }
    }
}

} // namespace
