// Shared set-up of the binding tests: the shared-library strings, writing the recorded library
// path, and the libraries under test (paths given by the build).
#pragma once

#include <string>

#include "fake_tessvid.h"
#include "shell/camera_library.h"
#include "support/fresh_root.h"
#include "win/windows.h"

namespace bindingtest {

// The build's libraries: the real one, the two partial stand-ins and the complete one.
inline const std::string kTessvidPath = TESSVID_LIBRARY_PATH;
inline const std::string kFakeWithoutReadyPath = FAKE_TESSVID_1_PATH;
inline const std::string kFakeWithoutOpenPath = FAKE_TESSVID_2_PATH;
inline const std::string kFakeCompletePath = FAKE_TESSVID_3_PATH;

inline constexpr const char* kSharedLibrariesKey =
    "Software\\Orvo Corporation\\Shared Info\\Shared DLLs";

// Registers the program's strings 118 to 120 in both languages.
void registerBindingStrings();

// Stores `data` as the value "Tessvid.dll" (or `valueName`) of the shared-library key.
void storeLibraryValue(DWORD type, const std::string& data, const char* valueName = "Tessvid.dll");
inline void storeLibraryPath(const std::string& path) {
    // As an installer writes a string: with its terminator.
    storeLibraryValue(REG_SZ, std::string(path.c_str(), path.size() + 1));
}

class BindingTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override { registerBindingStrings(); }
    void TearDown() override { library.UnbindLibrary(); }

    // Binds the library at `path`; fails the test when it does not bind.
    void bind(const std::string& path);
    // The stand-in's call record (bound stand-ins only).
    faketessvid::State& fake();

    CCameraLibrary library;
};

} // namespace bindingtest
