#include "support/fresh_root.h"
#include "win/kernel.h"

namespace {

using ModuleTest = testsupport::PlatformTest;

TEST_F(ModuleTest, LoadingIsReferenceCountedAndSymbolsResolve) {
    HMODULE first = LoadLibraryA(TEST_MODULE_PATH);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(first), 0xFFFFFFFFu);
    HMODULE second = LoadLibraryA(TEST_MODULE_PATH);
    EXPECT_EQ(first, second);

    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(first, "moduleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(first, "noSuchName"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    char path[MAX_PATH];
    EXPECT_GT(GetModuleFileNameA(first, path, sizeof path), 0u);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(second, "moduleAnswer"), nullptr); // one reference left
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(GetProcAddress(second, "moduleAnswer"), nullptr);
    EXPECT_FALSE(FreeLibrary(second));
}

TEST_F(ModuleTest, OnlyFullPathsOfExistingLoadableFilesLoad) {
    EXPECT_EQ(LoadLibraryA("libkernel_test_module.so"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("/nonexistent/Tessvid.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("/etc/hostname"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

} // namespace
