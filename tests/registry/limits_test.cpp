// The limits Windows puts on keys, and hive files beyond them or beyond the size a hive may have.
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "registry_fixture.h"

namespace {

using regtest::OwnedKey;
using regtest::RegistryTest;

// "d\d\...\d", levels names deep.
std::string deepPath(std::size_t levels, const std::string& name = "d") {
    // The name starts the path and each further level adds a backslash and the name, so levels 3
    // gives "d\d\d"; levels 0 and levels 1 both give just the name, because the loop starts at 1.
    std::string path = name;
    for (std::size_t i = 1; i < levels; ++i) {
        path += '\\';
        path += name;
    }
    return path;
}

// A value is written first so the hive file exists; every refused create must then leave its bytes
// exactly as they were.
TEST_F(RegistryTest, KeysBeyondTheLimitsAreRefusedAndNothingChanges) {
    {
        auto key = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel");
        set(key.get(), "v", REG_DWORD, dword(1));
    }
    const std::string before = regtest::readFile(machineHive());
    struct Case {
        std::string path;
        const char* what;
    };
    // 513 and 256 are each one step past the largest accepted depth and name length; the accepted
    // 512 levels and 255 characters are exercised below.
    const std::vector<Case> cases{
        {deepPath(30000), "30,000 levels"},
        {deepPath(513), "one level deeper than 512"},
        {"Software\\" + std::string(256, 'n'), "a name of 256 characters"},
    };
    for (const auto& c : cases) {
        // The handle starts as a non-null value so that the check below shows the failing call
        // itself writes nullptr into it, not merely leaves it alone.
        HKEY key = reinterpret_cast<HKEY>(1);
        DWORD disposition = 0;
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, &disposition),
                  ERROR_INVALID_PARAMETER)
            << c.what;
        EXPECT_EQ(key, nullptr) << c.what;
        EXPECT_EQ(regtest::readFile(machineHive()), before) << c.what;
    }

    // The depth counts from the hive's top key, not from the handle the path starts at.
    auto deep = create(HKEY_LOCAL_MACHINE, deepPath(511).c_str());
    auto deepest = create(deep.get(), "last");
    OwnedKey beyond;
    EXPECT_EQ(RegCreateKeyExA(deepest.get(), "more", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              beyond.out(), nullptr),
              ERROR_INVALID_PARAMETER);
    // A name of exactly 255 characters is at the limit and is created.
    create(HKEY_LOCAL_MACHINE, ("Software\\" + std::string(255, 'n')).c_str());

    // And the hive goes on working, deep key and all.
    set(deepest.get(), "at512", REG_DWORD, dword(512));
    auto key = open(HKEY_LOCAL_MACHINE, "Software\\Vistrel");
    set(key.get(), "after", REG_DWORD, dword(2));
    DWORD type = 0;
    std::string bytes;
    EXPECT_EQ(get(deepest.get(), "at512", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, dword(512));
}

// Each case is written straight into the hive file without going through the API, so the refusal
// has to come from reading the file.
TEST_F(RegistryTest, AHiveFileBeyondTheLimitsIsRefusedAndKept) {
    struct Case {
        std::string text;
        const char* says;
    };
    // The files carry the earlier format's header, which per the persistence tests has no trailer,
    // so only the depth and length checks can refuse them.
    const std::vector<Case> cases{
        {"Vistrel registry hive 1\n[" + deepPath(513) + "]\n", "deeper than 512 levels"},
        {"Vistrel registry hive 1\n[" + deepPath(300000) + "]\n", "deeper than 512 levels"},
        {"Vistrel registry hive 1\n[Software\\" + std::string(256, 'n') + "]\n", "longer than 255"},
    };
    for (const auto& c : cases) {
        regtest::writeFile(machineHive(), c.text);
        ::testing::internal::CaptureStderr();
        OwnedKey key;
        // A create is refused as well as a read, so a file that will not load is not replaced by a
        // fresh, empty hive.
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, key.out()),
                  ERROR_BADDB);
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Other", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, key.out(), nullptr),
                  ERROR_BADDB);
        // The message must name both the broken limit and the hive's path.
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find(machineHive().string()), std::string::npos) << said;
        // The refused file stays byte for byte as written.
        EXPECT_EQ(regtest::readFile(machineHive()), c.text);
    }

    // A file larger than a hive may be is not even read.
    const off_t huge = (off_t{64} << 20) + 1;
    ASSERT_EQ(::truncate(machineHive().c_str(), huge), 0);
    ::testing::internal::CaptureStderr();
    OwnedKey key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, key.out()), ERROR_BADDB);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("64 MiB"), std::string::npos) << said;
    EXPECT_NE(said.find(machineHive().string()), std::string::npos) << said;
    struct stat st {};
    ASSERT_EQ(::stat(machineHive().c_str(), &st), 0);
    // The size is unchanged, so the refused file was neither shortened nor rewritten.
    EXPECT_EQ(st.st_size, huge);
}

TEST_F(RegistryTest, AChangeThatWouldMakeTheHiveTooLargeIsRefusedAndForgotten) {
    auto key = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel");
    set(key.get(), "small", REG_DWORD, dword(1));
    const std::string before = regtest::readFile(machineHive());
    // Binary data takes three characters a byte in the file: this is over 64 MiB of text.
    const std::string huge(23u << 20, '\x5a');
    EXPECT_EQ(RegSetValueExA(key.get(), "huge", 0, REG_BINARY,
                             reinterpret_cast<const BYTE*>(huge.data()),
                             static_cast<DWORD>(huge.size())),
              ERROR_NO_SYSTEM_RESOURCES);
    // After the refusal the file is unchanged and the value cannot be read back, so the rejected
    // value is kept neither on disk nor in memory. The small set that follows shows the key still
    // takes writes.
    EXPECT_EQ(regtest::readFile(machineHive()), before);
    DWORD type = 0;
    std::string bytes;
    EXPECT_EQ(get(key.get(), "huge", type, bytes), ERROR_FILE_NOT_FOUND);
    set(key.get(), "after", REG_DWORD, dword(2));
}

} // namespace
