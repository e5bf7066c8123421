/*
 * Wraps the Reg*A calls used by the registry tests so that a failed create, open or set records a
 * gtest failure naming the path or value but lets the test go on. get is the exception: it returns
 * the status instead of failing, so tests can assert on errors such as a missing value. readFile
 * and writeFile move whole files in binary mode, so hive bytes compare exactly.
 */
#include "registry_fixture.h"

#include <fstream>
#include <sstream>

namespace regtest {

OwnedKey RegistryTest::create(HKEY root, const char* path, REGSAM access) {
    OwnedKey key;
    // EXPECT rather than ASSERT: a failure is recorded and the OwnedKey is still returned, holding
    // whatever handle the call left in it.
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                              key.out(), nullptr),
              ERROR_SUCCESS)
        << path;
    return key;
}

OwnedKey RegistryTest::open(HKEY root, const char* path, REGSAM access) {
    OwnedKey key;
    EXPECT_EQ(RegOpenKeyExA(root, path, 0, access, key.out()), ERROR_SUCCESS) << path;
    return key;
}

void RegistryTest::set(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS)
        << name;
}

LSTATUS RegistryTest::get(HKEY key, const char* name, DWORD& type, std::string& bytes) {
    DWORD size = 0;
    // The first query passes a null buffer and asks only for the size and type.
    if (LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
        status != ERROR_SUCCESS) {
        return status;
    }
    bytes.assign(size, '\0');
    const LSTATUS status =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(bytes.data()), &size);
    // The second call may report fewer bytes than the buffer holds, so trim to it. For example,
    // "abc" stored without a terminator comes back as 3 bytes.
    bytes.resize(size);
    return status;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

} // namespace regtest
