// Mnemonics under injected keys: Alt+letter, and the plain letter while the focused control takes
// no characters; a label's letter focuses the control after it, a button's presses it.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

using platform::input::Alt;
using platform::input::pressKey;

enum : WORD {
    kBrightnessLabel = 201,
    kBrightness = 202,
    kBrightnessBox = 203, // read-only, no tab stop: the label's control is the slider after it
    kContrastLabel = 204,
    kContrast = 205,
    kField = 206,
    kFrame = 207,
    kDefault = 208,
    kHelp = 209,
    kNameLabel = 210,
    kName = 211,
};

constexpr DWORD kStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
constexpr DWORD kLabel = WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kSliderStyle = WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS;

const DialogItem kItems[] = {
    {WC_STATICA, "&Brightness", kBrightnessLabel, kLabel, 0, 10, 4, 60, 8},
    {TRACKBAR_CLASSA, "", kBrightness, kSliderStyle, 0, 10, 14, 100, 12},
    {WC_EDITA, "", kBrightnessBox, WS_VISIBLE | ES_READONLY, 0, 115, 14, 20, 12},
    {WC_STATICA, "Con&trast", kContrastLabel, kLabel, 0, 10, 30, 60, 8},
    {TRACKBAR_CLASSA, "", kContrast, kSliderStyle, 0, 10, 40, 100, 12},
    {WC_BUTTONA, "&Field", kField, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 10, 56, 40, 10},
    {WC_BUTTONA, "F&rame", kFrame, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 55, 56, 40, 10},
    {WC_STATICA, "&Name", kNameLabel, kLabel, 0, 10, 70, 30, 8},
    {WC_EDITA, "", kName, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 45, 70, 60, 12},
    {WC_BUTTONA, "&Default", kDefault, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0, 10,
     100, 40, 14},
    {WC_BUTTONA, "ヘルプ(&H)", kHelp, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 55, 100, 40, 14},
    {WC_BUTTONA, "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 100, 100, 40, 14},
};

const DialogTemplate kTemplate{kStyle,
                               0,
                               0,
                               0,
                               150,
                               120,
                               "Mnemonics",
                               "MS Shell Dlg",
                               8,
                               kItems,
                               static_cast<UINT>(std::size(kItems))};

class MnemonicTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        createDialog(kTemplate);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(GetFocus(), item(kBrightness));
    }

    void focusOn(int id) {
        SetFocus(item(id));
        pump();
        clearEvents();
    }

    void press(UINT key, unsigned modifiers) {
        pressKey(key, modifiers);
        pump();
    }
};

TEST_F(MnemonicTest, ALettersControlIsFocusedOrPressed) {
    struct Case {
        const char* what;
        int focus; // where the focus stands before the key
        UINT key;
        unsigned modifiers;
        int focusAfter;
        int clicked; // the control whose BN_CLICKED the dialog hears; 0: none
    };
    const Case cases[] = {
        {"a label focuses the next tab stop after it", kContrast, 'B', Alt, kBrightness, 0},
        {"past a read-only box without a tab stop", kName, 'B', Alt, kBrightness, 0},
        {"a label in the middle of a word", kBrightness, 'T', Alt, kContrast, 0},
        {"a plain letter on a slider, which takes no characters", kBrightness, 'T', 0, kContrast,
         0},
        {"a label before an edit", kBrightness, 'N', Alt, kName, 0},
        {"a radio button is focused and checked", kBrightness, 'R', Alt, kFrame, kFrame},
        {"a push button is pressed, as a click presses it", kContrast, 'D', Alt, kDefault,
         kDefault},
        {"the Japanese form, letter in brackets", kContrast, 'H', Alt, kHelp, kHelp},
        {"a plain letter on a push button", kDefault, 'F', 0, kField, kField},
        {"a letter no control has", kContrast, 'Q', Alt, kContrast, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckDlgButton(dialog, kField, BST_UNCHECKED);
        CheckDlgButton(dialog, kFrame, BST_UNCHECKED);
        focusOn(c.focus);
        press(c.key, c.modifiers);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focusAfter);
        for (int id : {kField, kFrame, kDefault, kHelp}) {
            EXPECT_EQ(commands(static_cast<UINT>(id), BN_CLICKED).size(), id == c.clicked ? 1u : 0u)
                << id;
        }
        if (c.clicked == kFrame) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, kFrame), static_cast<UINT>(BST_CHECKED));
        }
    }
}

TEST_F(MnemonicTest, APlainLetterIsTypedWhereTheControlTakesCharacters) {
    focusOn(kName);
    press('B', 0);
    EXPECT_EQ(GetFocus(), item(kName));
    char text[16] = {};
    GetWindowTextA(item(kName), text, sizeof text);
    EXPECT_STREQ(text, "b");
    // Alt still reaches the mnemonic from there.
    press('B', Alt);
    EXPECT_EQ(GetFocus(), item(kBrightness));
}

TEST_F(MnemonicTest, HiddenAndDisabledControlsHaveNoMnemonic) {
    EnableWindow(item(kDefault), FALSE);
    ShowWindow(item(kContrastLabel), SW_HIDE);
    focusOn(kBrightness);
    press('D', Alt);
    press('T', Alt);
    EXPECT_EQ(GetFocus(), item(kBrightness));
    EXPECT_TRUE(commands(kDefault, BN_CLICKED).empty());
}

TEST_F(MnemonicTest, AltSpaceAndAltF4KeepTheirWindowMeanings) {
    std::vector<WPARAM> systemCommands;
    // The dialog takes the system commands itself, so that no menu opens and nothing closes.
    answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSCOMMAND) {
            systemCommands.push_back(wParam & 0xFFF0);
            return 0;
        }
        return std::nullopt;
    };
    focusOn(kBrightness);
    press(VK_SPACE, Alt);
    press(VK_F4, Alt);
    EXPECT_EQ(systemCommands, (std::vector<WPARAM>{SC_KEYMENU, SC_CLOSE}));
    EXPECT_EQ(GetFocus(), item(kBrightness));
}

} // namespace
} // namespace dialogtest
