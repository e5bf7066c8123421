/*
 * Tests of module loading through LoadLibraryA, GetProcAddress, GetModuleFileNameA and
 * FreeLibrary. They use the shared object at TEST_MODULE_PATH, whose moduleAnswer returns 42.
 * Loads of the same path share one handle and are counted, and symbols resolve only while a
 * reference remains. Only full paths to existing, loadable files load, and a library whose
 * permissions let others write to it is refused.
 */
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "support/fresh_root.h"
#include "win/kernel.h"

namespace {

using ModuleTest = testsupport::PlatformTest;

TEST_F(ModuleTest, LoadingIsReferenceCountedAndSymbolsResolve) {
    HMODULE first = LoadLibraryA(TEST_MODULE_PATH);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(first), 0xFFFFFFFFu);
    // The second load returns the first handle and raises its count to two.
    HMODULE second = LoadLibraryA(TEST_MODULE_PATH);
    EXPECT_EQ(first, second);

    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(first, "moduleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(first, "noSuchName"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    char path[MAX_PATH];
    EXPECT_GT(GetModuleFileNameA(first, path, sizeof path), 0u);

    // The first free leaves one reference; after the second, lookups fail and a third free returns
    // false.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(second, "moduleAnswer"), nullptr); // one reference left
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(GetProcAddress(second, "moduleAnswer"), nullptr);
    EXPECT_FALSE(FreeLibrary(second));
}

TEST_F(ModuleTest, OnlyFullPathsOfExistingLoadableFilesLoad) {
    // A bare file name is not searched for; /etc/hostname exists but is no library, so it fails
    // with ERROR_BAD_FORMAT rather than ERROR_MOD_NOT_FOUND.
    EXPECT_EQ(LoadLibraryA("libkernel_test_module.so"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("/nonexistent/Tessvid.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("/etc/hostname"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST_F(ModuleTest, ALibraryOthersMayChangeIsRefusedWithOneLine) {
    // A copy in the fixture's root made writable by group and others (0666) is refused with
    // ERROR_ACCESS_DENIED. It writes exactly one stderr line naming the path and "may write it";
    // after chmod 0755 the same file loads.
    const auto copy = root() / "libcopy.so";
    std::filesystem::copy_file(TEST_MODULE_PATH, copy);
    ASSERT_EQ(::chmod(copy.c_str(), 0666), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadLibraryA(copy.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(copy.string()), std::string::npos) << said;
    EXPECT_NE(said.find("may write it"), std::string::npos) << said;

    ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
    HMODULE module = LoadLibraryA(copy.c_str());
    EXPECT_NE(module, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

} // namespace
