// The dialog manager under injected keys and clicks: tab order, groups, auto radio buttons,
// and the focus messages on the way.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

using platform::input::pressKey;
using platform::input::Shift;

class KeyboardTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        createDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(GetFocus(), item(kSlider));
    }

    // Presses a key and answers the id of the control that has the focus afterwards.
    int after(UINT key, unsigned modifiers = platform::input::None) {
        pressKey(key, modifiers);
        pump();
        return GetDlgCtrlID(GetFocus());
    }
};

TEST_F(KeyboardTest, TabVisitsTheTabStopsInTemplateOrderAndWraps) {
    // The radio buttons have no tab stop while none is checked; labels never do.
    EXPECT_EQ(after(VK_TAB), kEntry);
    EXPECT_EQ(after(VK_TAB), IDOK);
    EXPECT_EQ(after(VK_TAB), IDCANCEL);
    EXPECT_EQ(after(VK_TAB), kTabs);
    EXPECT_EQ(after(VK_TAB), kSlider);
    EXPECT_EQ(after(VK_TAB, Shift), kTabs);
    EXPECT_EQ(after(VK_TAB, Shift), IDCANCEL);
}

TEST_F(KeyboardTest, TabSkipsHiddenAndDisabledControls) {
    EnableWindow(item(kEntry), FALSE);
    ShowWindow(item(IDOK), SW_HIDE);
    EXPECT_EQ(after(VK_TAB), IDCANCEL);
    EXPECT_EQ(after(VK_TAB, Shift), kSlider);
}

TEST_F(KeyboardTest, TheCheckedRadioButtonIsTheTabStopOfItsGroup) {
    CheckDlgButton(dialog, kSecondRadio, BST_CHECKED);
    EXPECT_NE(GetWindowLongA(item(kSecondRadio), GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_EQ(after(VK_TAB), kEntry);
    EXPECT_EQ(after(VK_TAB), kSecondRadio);
    EXPECT_EQ(after(VK_TAB), IDOK);
    CheckDlgButton(dialog, kSecondRadio, BST_UNCHECKED);
    EXPECT_EQ(GetWindowLongA(item(kSecondRadio), GWL_STYLE) & WS_TABSTOP, 0);
}

TEST_F(KeyboardTest, ArrowsMoveWithinTheRadioGroupCheckingAsTheyGo) {
    click(item(kThirdRadio));
    ASSERT_EQ(GetFocus(), item(kThirdRadio));
    clearEvents();

    EXPECT_EQ(after(VK_RIGHT), kFirstRadio); // wraps within the group, not into the label
    EXPECT_EQ(IsDlgButtonChecked(dialog, kFirstRadio), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kThirdRadio), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(commands(kFirstRadio, BN_CLICKED).size(), 1u);

    EXPECT_EQ(after(VK_LEFT), kThirdRadio);
    EXPECT_EQ(after(VK_UP), kSecondRadio);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSecondRadio), static_cast<UINT>(BST_CHECKED));

    // A hidden member is passed over.
    ShowWindow(item(kThirdRadio), SW_HIDE);
    EXPECT_EQ(after(VK_DOWN), kFirstRadio);
}

TEST_F(KeyboardTest, ArrowsClickOnlyARadioButtonThatIsNotCheckedYet) {
    // The focus may stand on one radio while another is checked: the program checked it (as
    // Default does), or the focus came by Tab or by a click elsewhere.
    struct Case {
        WORD checked; // 0: none
        WORD focus;
        UINT key;
        WORD landsOn;
        bool clicked;
    };
    const Case cases[] = {
        {kFirstRadio, kThirdRadio, VK_RIGHT, kFirstRadio, false},
        {kSecondRadio, kFirstRadio, VK_DOWN, kSecondRadio, false},
        {kSecondRadio, kThirdRadio, VK_UP, kSecondRadio, false},
        {kFirstRadio, kThirdRadio, VK_LEFT, kSecondRadio, true},
        {0, kSecondRadio, VK_DOWN, kThirdRadio, true},
    };
    for (const Case& c : cases) {
        CheckRadioButton(dialog, kFirstRadio, kThirdRadio, c.checked);
        SetFocus(item(c.focus));
        pump();
        clearEvents();
        EXPECT_EQ(after(c.key), c.landsOn) << c.focus << " " << c.key;
        EXPECT_EQ(commands(c.landsOn, BN_CLICKED).size(), c.clicked ? 1u : 0u)
            << c.focus << " " << c.key;
        for (WORD id : {kFirstRadio, kSecondRadio, kThirdRadio}) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, id),
                      static_cast<UINT>(id == c.landsOn ? BST_CHECKED : BST_UNCHECKED))
                << c.focus << " " << c.key << " " << id;
        }
    }
}

TEST_F(KeyboardTest, ArrowsOnATrackbarMoveTheThumbNotTheFocus) {
    EXPECT_EQ(after(VK_RIGHT), kSlider);
    EXPECT_EQ(SendMessageA(item(kSlider), TBM_GETPOS, 0, 0), 1);
    EXPECT_EQ(SendMessageA(item(kSlider), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(KeyboardTest, ClickingAnAutoRadioButtonClearsTheOthersOfItsGroupOnly) {
    // A second group after the label: a lone auto radio button made for this test.
    HWND other = CreateWindowExA(0, WC_BUTTONA, "Other",
                                 WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 200, 150,
                                 60, 16, dialog, reinterpret_cast<HMENU>(140), nullptr, nullptr);
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    clearEvents();

    click(item(kFirstRadio));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kFirstRadio), static_cast<UINT>(BST_CHECKED));
    click(item(kThirdRadio));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kFirstRadio), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kThirdRadio), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Every click reports, also on the button that is already checked.
    click(item(kThirdRadio));
    EXPECT_EQ(commands(kFirstRadio, BN_CLICKED).size(), 1u);
    EXPECT_EQ(commands(kThirdRadio, BN_CLICKED).size(), 2u);
    const auto clicked = commands(kThirdRadio, BN_CLICKED).front();
    EXPECT_EQ(reinterpret_cast<HWND>(clicked.lParam), item(kThirdRadio));
    EXPECT_EQ(GetFocus(), item(kThirdRadio));
}

TEST_F(KeyboardTest, ButtonStateReportsCheckPushAndFocus) {
    HWND radio = item(kSecondRadio);
    EXPECT_EQ(SendMessageA(radio, BM_GETSTATE, 0, 0), 0);
    const POINT centre = centreOf(radio);
    platform::input::mouseMove(centre.x, centre.y);
    platform::input::mouseButton(platform::input::Button::Left, true);
    pump();
    EXPECT_EQ(SendMessageA(radio, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    // Dragged off the button, it no longer shows pushed, and letting go there is no click.
    platform::input::mouseMove(centre.x + 300, centre.y);
    pump();
    EXPECT_EQ(SendMessageA(radio, BM_GETSTATE, 0, 0), BST_FOCUS);
    platform::input::mouseButton(platform::input::Button::Left, false);
    pump();
    EXPECT_EQ(commands(kSecondRadio, BN_CLICKED).size(), 0u);
    EXPECT_EQ(SendMessageA(radio, BM_GETSTATE, 0, 0), BST_FOCUS);

    // The space bar clicks the focused button.
    pressKey(VK_SPACE);
    pump();
    EXPECT_EQ(SendMessageA(radio, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
    EXPECT_EQ(commands(kSecondRadio, BN_CLICKED).size(), 1u);
}

TEST_F(KeyboardTest, AnEditReportsFocusAndKeyboardFocusSelectsItsText) {
    clearEvents();
    EXPECT_EQ(after(VK_TAB), kEntry);
    ASSERT_EQ(commands(kEntry, EN_SETFOCUS).size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(commands(kEntry, EN_SETFOCUS).front().lParam), item(kEntry));
    DWORD start = 99;
    DWORD end = 99;
    SendMessageA(item(kEntry), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);

    // Typing replaces the selection and reports the change.
    pressKey('A');
    pump();
    char text[16] = {};
    GetDlgItemTextA(dialog, kEntry, text, sizeof text);
    EXPECT_STREQ(text, "a");
    EXPECT_EQ(commands(kEntry, EN_CHANGE).size(), 1u);

    EXPECT_EQ(after(VK_TAB), IDOK);
    EXPECT_EQ(commands(kEntry, EN_KILLFOCUS).size(), 1u);
}

TEST_F(KeyboardTest, AReadOnlyBoxReportsFocusFromAClickAndTakesNoTyping) {
    // As the panel does: a value box hands the focus on to its slider.
    answer = [](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == kValueBox && HIWORD(wParam) == EN_SETFOCUS) {
            SetFocus(GetDlgItem(window, kSlider));
            return 0;
        }
        return std::nullopt;
    };
    SetDlgItemTextA(dialog, kValueBox, "12");
    EXPECT_EQ(after(VK_TAB), kEntry);
    clearEvents();
    click(item(kValueBox));
    EXPECT_EQ(commands(kValueBox, EN_SETFOCUS).size(), 1u);
    EXPECT_EQ(GetFocus(), item(kSlider));

    SetFocus(item(kValueBox));
    pressKey('7');
    pump();
    char text[8] = {};
    GetDlgItemTextA(dialog, kValueBox, text, sizeof text);
    EXPECT_STREQ(text, "12");
}

TEST_F(KeyboardTest, FocusMessagesNameTheOtherWindow) {
    std::vector<std::pair<UINT, HWND>> seen;
    HWND slider = item(kSlider);
    HWND entry = item(kEntry);
    // A window procedure of the test's own in front of the edit records what it gets.
    static std::vector<std::pair<UINT, HWND>>* record = nullptr;
    static WNDPROC editProc = nullptr;
    record = &seen;
    editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(entry, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(+[](HWND window, UINT message, WPARAM wParam,
                                                         LPARAM lParam) -> LRESULT {
                              if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
                                  record->emplace_back(message, reinterpret_cast<HWND>(wParam));
                              }
                              return CallWindowProcA(editProc, window, message, wParam, lParam);
                          })));
    after(VK_TAB);
    after(VK_TAB);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(static_cast<UINT>(WM_SETFOCUS), slider));
    EXPECT_EQ(seen[1], std::make_pair(static_cast<UINT>(WM_KILLFOCUS), item(IDOK)));
    SetWindowLongPtrA(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
}

} // namespace
} // namespace dialogtest
