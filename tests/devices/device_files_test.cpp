// Opening devices by path, the sharing rules, requests to the driver, and its life.
#include <cstring>

#include <gtest/gtest.h>

#include "device_fixture.h"
#include "platform/drivers.h"

namespace devicetest {
namespace {

using DeviceFiles = DeviceLayerTest;

TEST_F(DeviceFiles, APathOpensTheDriverOfItsInterfaceWhateverItsPrefixOrCase) {
    for (std::string path :
         {std::string(kPathA), std::string("\\\\.\\") + (kPathA + 4),
          std::string("\\\\?\\ROOT#ECHO#0000#{9A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9}")}) {
        HANDLE file = open(path);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        EXPECT_EQ(openedPath(file), kPathA) << "the driver is given the registered path";
        EXPECT_TRUE(CloseHandle(file));
    }
}

// B is registered but written with Present 0, and instance 0009 is not registered at all. The
// remaining paths are no registered interface. Each must fail with ERROR_FILE_NOT_FOUND and no
// other error.
TEST_F(DeviceFiles, AbsentUnknownAndNonDevicePathsDoNotExist) {
    for (const char* path : {kPathB, "\\\\?\\root#echo#0009#{9a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9}",
                             "C:\\Program Files\\file.txt", "\\\\?\\", ""}) {
        // Cleared so that a stale error from an earlier iteration cannot satisfy the check below.
        SetLastError(0);
        EXPECT_EQ(open(path), INVALID_HANDLE_VALUE) << path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << path;
    }
}

TEST_F(DeviceFiles, ADriverThatCannotLoadOrRefusesLeavesTheOpenFailed) {
    // An empty image makes writeService skip ImagePath, so the Ghost service has nothing to load
    // and the open reports the interface as not found.
    writeService("Ghost", "");
    writeInterface(kEchoClassKey, "##?#root#ghost#0", "\\\\?\\root#ghost#0", "Ghost", 1, "G\\0");
    EXPECT_EQ(open("\\\\?\\root#ghost#0"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // Here ImagePath names a library that does not exist, so the failure is the load itself:
    // ERROR_MOD_NOT_FOUND.
    writeService("Broken", "/nonexistent/libbroken.so");
    writeInterface(kEchoClassKey, "##?#root#broken#0", "\\\\?\\root#broken#0", "Broken", 1, "B\\0");
    EXPECT_EQ(open("\\\\?\\root#broken#0"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    // The driver loads, but the echo driver's open returns ERROR_ACCESS_DENIED for any path
    // containing "refuse".
    writeInterface(kEchoClassKey, "##?#root#refuse#0", "\\\\?\\root#refuse#0", "EchoDrv", 1,
                   "R\\0");
    EXPECT_EQ(open("\\\\?\\root#refuse#0"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The refused open holds no share of the device.
    HANDLE exclusive = open("\\\\?\\root#refuse#0", GENERIC_READ, 0);
    // An exclusive open gets the driver's refusal rather than ERROR_SHARING_VIOLATION. That shows
    // the earlier refused open left no share recorded on the device.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(exclusive, INVALID_HANDLE_VALUE);
}

// One row of the sharing table: the first open's access and share mode, the second's, and whether
// the second must succeed.
struct ShareCase {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
};

// The second open succeeds only when each side's access is allowed by the other's share mode. For
// example, {R, SR, W, SR | SW} fails because the second wants write and the first shares only
// read. In {R | W, 0, 0, 0} the second asks for no access, so the first's share of 0 denies it
// nothing.
TEST_F(DeviceFiles, AnOpenWhoseSharingConflictsWithAnOpenOneFailsWith32) {
    constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ,
                    SW = FILE_SHARE_WRITE;
    const ShareCase cases[] = {
        {R | W, SR | SW, R | W, SR | SW, true},
        {R | W, SR | SW, R | W, 0, false}, // the new one would deny the open one
        {R | W, 0, R, SR | SW, false},     // the open one denies everyone
        {R, SR, R, SR, true},
        {R, SR, W, SR | SW, false}, // writing is not shared by the first
        {W, SW, R, SR | SW, false},
        {0, 0, R | W, SR | SW, true}, // an open without access takes no part
        {R | W, 0, 0, 0, true},
    };
    // Both handles are closed at the end of each row, so the next row starts with no file open on
    // A.
    for (const auto& c : cases) {
        HANDLE first = open(kPathA, c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        SetLastError(0);
        HANDLE second = open(kPathA, c.secondAccess, c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens)
            << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/"
            << c.secondShare;
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
        } else {
            // ERROR_SHARING_VIOLATION is the 32 in the test's name; any other failure code fails
            // the row.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
        CloseHandle(first);
    }
    // Another device of the same driver is not affected.
    HANDLE a = open(kPathA, GENERIC_READ, 0);
    // A is still held with share 0, yet C opens. Sharing is checked per interface path, not per
    // driver.
    HANDLE c = open(kPathC, GENERIC_READ, 0);
    EXPECT_NE(c, INVALID_HANDLE_VALUE);
    CloseHandle(a);
    CloseHandle(c);
}

TEST_F(DeviceFiles, RequestsCarryBytesBothWaysAndFailuresTheirError) {
    HANDLE file = open(kPathA);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Six bytes are sent but only four fit the output, so the echo copies min(6, 4) = 4 bytes and
    // reports 4.
    char input[] = "abcdef";
    char output[4] = {};
    DWORD returned = 0;
    EXPECT_TRUE(DeviceIoControl(file, kEchoBytes, input, 6, output, 4, &returned, nullptr));
    EXPECT_EQ(returned, 4u);
    EXPECT_EQ(std::memcmp(output, "abcd", 4), 0);
    // Input and output in the same memory.
    char same[4] = {'w', 'x', 'y', 'z'};
    // Input and output are the same buffer, so the four bytes are copied onto themselves and the
    // contents stay wxyz.
    EXPECT_TRUE(DeviceIoControl(file, kEchoBytes, same, 4, same, 4, nullptr, nullptr));
    EXPECT_EQ(std::memcmp(same, "wxyz", 4), 0);

    // kEchoFail returns the DWORD it receives as input as its error, and that value must come back
    // through GetLastError.
    DWORD error = 1167;
    std::memset(output, 0x11, sizeof output);
    // The driver fills its output with 0xAB before failing. Presetting 0x11 and 9 shows that the
    // layer resets the count to 0 and copies nothing back on failure.
    returned = 9;
    EXPECT_FALSE(DeviceIoControl(file, kEchoFail, &error, 4, output, 4, &returned, nullptr));
    EXPECT_EQ(GetLastError(), 1167u);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(output[0], 0x11) << "a failed request leaves the caller's output as it was";

    // The echo driver has no case for this code, so its default branch answers
    // ERROR_INVALID_FUNCTION.
    EXPECT_FALSE(DeviceIoControl(file, 0x2000, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    // The echo case returns only success, so this ERROR_INVALID_PARAMETER comes from the layer,
    // which rejects a null input with a nonzero size before the driver's memcpy.
    EXPECT_FALSE(DeviceIoControl(file, kEchoBytes, nullptr, 4, output, 4, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(file);

    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // The handles are the already closed device file, an event, null, and INVALID_HANDLE_VALUE.
    // Each must fail with ERROR_INVALID_HANDLE.
    for (HANDLE notDevice : {file, event, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        EXPECT_FALSE(
            DeviceIoControl(notDevice, kEchoBytes, input, 1, output, 1, &returned, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    CloseHandle(event);
}

TEST_F(DeviceFiles, TheDriverStartsOnceAndStopsWhenUnloadedWithNoFileOpen) {
    auto& stats = echoDriverStats();
    // The counters live in the driver for the whole process, so this test compares against values
    // taken here rather than against zero.
    const int starts = stats.starts, stops = stats.stops, closes = stats.closes;
    HANDLE a = open(kPathA);
    HANDLE c = open(kPathC);
    EXPECT_EQ(stats.starts, starts + 1);
    EXPECT_FALSE(platform::unloadDriver("EchoDrv"));
    CloseHandle(a);
    EXPECT_EQ(stats.closes, closes + 1);
    EXPECT_FALSE(platform::unloadDriver("echodrv"));
    CloseHandle(c);
    EXPECT_TRUE(platform::unloadDriver("echodrv"));
    EXPECT_EQ(stats.stops, stops + 1);
    EXPECT_FALSE(platform::unloadDriver("EchoDrv")) << "not loaded any more";
    // After the stop, a new open loads and starts the driver again, raising starts by a second
    // step.
    HANDLE again = open(kPathA);
    EXPECT_EQ(stats.starts, starts + 2);
    CloseHandle(again);
}

TEST_F(DeviceFiles, ANewPlatformRootStopsTheDriversOfTheOldOne) {
    auto& stats = echoDriverStats();
    const int stops = stats.stops;
    HANDLE open1 = open(kPathA);
    HANDLE closed = open(kPathC);
    CloseHandle(closed);
    {
        // A new root does not stop the old root's driver while one of its files is open. The stop
        // comes when that last file is closed.
        testsupport::FreshRoot other;
        EXPECT_EQ(stats.stops, stops) << "a file of it is still open";
        CloseHandle(open1);
        EXPECT_EQ(stats.stops, stops + 1) << "it stops with its last file";
    }
}

} // namespace
} // namespace devicetest
