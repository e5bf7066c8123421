// The keyboard comes back to the dialog's control when another window goes: a viewer or a box
// of the program closed, the window of another program left for the dialog, a tool window
// standing by.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

using platform::input::pressKey;

class ActivationTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        createDialog();
        ASSERT_NE(dialog, nullptr);
        SetFocus(item(kEntry));
    }

    static HWND topLevel(const char* title, DWORD exStyle = 0) {
        return CreateWindowExA(exStyle, "#32770", title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 400, 0,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
    }
};

TEST_F(ActivationTest, ClosingAnotherWindowGivesTheFocusBackToTheSameControl) {
    HWND viewer = topLevel("Viewer");
    SetActiveWindow(viewer);
    ASSERT_NE(GetFocus(), item(kEntry));
    DestroyWindow(viewer);
    pump();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), item(kEntry));
}

TEST_F(ActivationTest, ReactivatingTheDialogRestoresItsControlsFocus) {
    SetActiveWindow(nullptr); // the desktop gave the keyboard to another program
    EXPECT_EQ(GetFocus(), nullptr);
    SetForegroundWindow(dialog);
    EXPECT_EQ(GetFocus(), item(kEntry));
    // And the keys work there again.
    pressKey(VK_TAB);
    pump();
    EXPECT_NE(GetFocus(), item(kEntry));
}

TEST_F(ActivationTest, AToolWindowDoesNotTakeTheKeyboardWhenAWindowCloses) {
    HWND tool = topLevel("Tool", WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    HWND viewer = topLevel("Viewer");
    SetActiveWindow(viewer);
    SetWindowPos(tool, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DestroyWindow(viewer);
    pump();
    EXPECT_EQ(GetActiveWindow(), dialog) << "the dialog, not the tool window above it";
    EXPECT_EQ(GetFocus(), item(kEntry));

    // Alone, though, it does.
    HWND second = topLevel("Second");
    SetActiveWindow(second);
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), tool);
    DestroyWindow(tool);
}

TEST_F(ActivationTest, AWindowThatTakesNoActivationIsNeverGivenIt) {
    HWND quiet = topLevel("Quiet", WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    HWND viewer = topLevel("Viewer");
    SetActiveWindow(viewer);
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(viewer);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    platform::input::click(450, 50); // on it: no activation either
    pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    DestroyWindow(quiet);
}

} // namespace
} // namespace dialogtest
