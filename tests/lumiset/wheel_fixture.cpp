/*
 * Sets up the thumb-wheel library for the dialog tests and reads back what it recorded.
 * installWheel records the library's path in the registry and then loads the library itself,
 * reaching its recorded state through the exported FakeTurnix_State and resetting that state for
 * each test. TearDown frees the library only after the base fixture's teardown has run. The
 * helpers send the wheel's registered message and read the focus, the tab page and a slider's
 * position back from the dialog.
 */
#include "wheel_fixture.h"

#include "resources/resource_ids.h"
#include "shell/registered_messages.h"

namespace wheeltest {

void WheelTest::TearDown() {
    // The base teardown runs first, so the module is freed only after it, and the recorded state
    // stays readable until then.
    dialogtest::DialogTest::TearDown();
    if (module_ != nullptr) {
        FreeLibrary(module_);
    }
}

void WheelTest::installWheel(const std::string& path) {
    recordWheelPath(path);
    module_ = LoadLibraryA(path.c_str());
    ASSERT_NE(module_, nullptr);
    auto stateOf =
        reinterpret_cast<faketurnix::StateFn>(GetProcAddress(module_, "FakeTurnix_State"));
    ASSERT_NE(stateOf, nullptr);
    state_ = stateOf();
    *state_ = faketurnix::State{};
}

void WheelTest::recordWheelPath(const std::string& path) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              "Software\\Orvo Corporation\\Shared Info\\Shared DLLs", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Turnix.dll", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>(path.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

LRESULT WheelTest::send(CCameraDlg& dialog, DWORD code, DWORD data) {
    // The data word travels as the LPARAM unchanged, so 0xFFFFFFFE reaches the dialog as the same
    // 32 bits.
    return dialog.SendMessage(g_turnixMessage, code, static_cast<LPARAM>(data));
}

int WheelTest::focusId() {
    HWND focus = GetFocus();
    return focus != nullptr ? GetDlgCtrlID(focus) : 0;
}

int WheelTest::page(const CCameraDlg& dialog) {
    return static_cast<int>(dialog.GetDlgItem(IDC_TAB)->SendMessage(TCM_GETCURSEL));
}

int WheelTest::sliderPosition(const CCameraDlg& dialog, int id) {
    return static_cast<int>(dialog.GetDlgItem(id)->SendMessage(TBM_GETPOS));
}

} // namespace wheeltest
