// The message box as a modal dialog of its own, the help viewer with drive paths in the
// platform root, and dialog templates as resources.
#include <cstdlib>
#include <fstream>

#include "dialog_fixture.h"
#include "platform/dialog_resources.h"
#include "platform/drive_paths.h"
#include "platform/resources.h"

namespace dialogtest {
namespace {

// Runs `act` from inside the next modal loop of this thread: a helper window gets a posted
// message, which only a running loop takes.
class Later {
  public:
    explicit Later(std::function<void()> act) : act_(std::move(act)) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA helperClass{};
            helperClass.lpfnWndProc = &Later::procedure;
            helperClass.lpszClassName = "DialogTestLater";
            RegisterClassA(&helperClass);
            registered = true;
        }
        window_ = CreateWindowExA(0, "DialogTestLater", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, this);
        PostMessageA(window_, WM_APP, 0, 0);
    }
    ~Later() { DestroyWindow(window_); }

  private:
    static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE) {
            SetPropA(window, "later",
                     static_cast<HANDLE>(
                         reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams));
        } else if (message == WM_APP) {
            static_cast<Later*>(GetPropA(window, "later"))->act_();
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    std::function<void()> act_;
    HWND window_ = nullptr;
};

using MessageBoxTest = DialogTest;

TEST_F(MessageBoxTest, InjectedEnterPressesOkOfTheBoxFoundByItsCaption) {
    HWND box = nullptr;
    char text[64] = {};
    BOOL visible = FALSE;
    HWND focus = nullptr;
    HWND ok = nullptr;
    Later later([&] {
        box = FindWindowA(nullptr, "Lumiset");
        if (box != nullptr) {
            visible = IsWindowVisible(box);
            focus = GetFocus();
            ok = GetDlgItem(box, IDOK);
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        }
        platform::input::pressKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Tessvid.dll Load Error", "Lumiset", MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(visible);
    EXPECT_EQ(focus, ok);
    EXPECT_STREQ(text, "Tessvid.dll Load Error");
    EXPECT_FALSE(IsWindow(box));
}

TEST_F(MessageBoxTest, OkIsTheFocusedDefaultButtonAndIconsShow) {
    HWND ok = nullptr;
    HWND focus = nullptr;
    HICON icon = nullptr;
    Later later([&] {
        HWND box = FindWindowA(nullptr, "Vistrel");
        ok = GetDlgItem(box, IDOK);
        focus = GetFocus();
        icon = reinterpret_cast<HICON>(SendDlgItemMessageA(box, 20, STM_GETICON, 0, 0));
        click(ok);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "There is not enough video memory.", "Vistrel",
                          MB_OK | MB_ICONINFORMATION),
              IDOK);
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(focus, ok);
    EXPECT_NE(icon, nullptr);
}

TEST_F(MessageBoxTest, EscAnswersCancelOrOkWhenThereIsNoCancel) {
    for (const auto& [type, expected] :
         std::vector<std::pair<UINT, int>>{{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}}) {
        Later later([] { platform::input::pressKey(VK_ESCAPE); });
        EXPECT_EQ(MessageBoxA(nullptr, "Text", "Box", type), expected) << type;
        platform::input::reset();
    }
    Later closing([] { platform::input::requestClose(FindWindowA(nullptr, "Box")); });
    EXPECT_EQ(MessageBoxA(nullptr, "Text", "Box", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, TheBoxDisablesItsOwnerWhileItIsUp) {
    createDialog();
    BOOL ownerEnabled = TRUE;
    HWND boxOwner = nullptr;
    Later later([&] {
        ownerEnabled = IsWindowEnabled(dialog);
        boxOwner = GetWindow(FindWindowA(nullptr, "Owned"), GW_OWNER);
        platform::input::pressKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(dialog, "Text", "Owned", MB_OK), IDOK);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(boxOwner, dialog);
    EXPECT_TRUE(IsWindowEnabled(dialog));
}

TEST_F(MessageBoxTest, ALongerTextMakesAWiderBox) {
    RECT narrow{};
    RECT wide{};
    {
        Later later([&] {
            GetWindowRect(FindWindowA(nullptr, "Size"), &narrow);
            platform::input::pressKey(VK_RETURN);
        });
        MessageBoxA(nullptr, "Short", "Size", MB_OK);
    }
    platform::input::reset();
    {
        Later later([&] {
            GetWindowRect(FindWindowA(nullptr, "Size"), &wide);
            platform::input::pressKey(VK_RETURN);
        });
        MessageBoxA(nullptr, "QueryInterface(MediaControl) failed. And a good deal more text.",
                    "Size", MB_OK);
    }
    EXPECT_GT(wide.right - wide.left, narrow.right - narrow.left);
}

class HelpTest : public DialogTest {
  protected:
    std::string viewerText(HWND viewer) {
        char text[256] = {};
        GetDlgItemTextA(viewer, 1, text, sizeof text);
        return text;
    }
};

TEST_F(HelpTest, DrivePathsLieInThePlatformRootWithoutRegardToCase) {
    const auto folder = root() / "drive_c" / "Program Files" / "Orvo" / "Camera Utility";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Lumiset.hlp") << "help";
    EXPECT_EQ(platform::hostPath("c:\\Program Files\\Orvo\\Camera Utility\\Lumiset.hlp"),
              folder / "Lumiset.hlp");
    EXPECT_EQ(platform::hostPath("C:\\PROGRAM FILES\\orvo\\camera utility\\LUMISET.HLP"),
              folder / "Lumiset.hlp");
    // Missing parts keep their spelling; ".." stops at the drive.
    EXPECT_EQ(platform::hostPath("c:\\Program Files\\New\\x.txt"),
              root() / "drive_c" / "Program Files" / "New" / "x.txt");
    EXPECT_EQ(platform::hostPath("d:\\..\\..\\a"), root() / "drive_d" / "a");
    EXPECT_EQ(platform::hostPath("/usr/share/lumiset.HLP"), "/usr/share/lumiset.HLP");
}

TEST_F(HelpTest, ContentsOpenAViewerShowingTheFile) {
    const auto folder = root() / "drive_c" / "Program Files" / "Orvo" / "Camera Utility";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Lumiset.hlp") << "Vistrel camera settings help";

    const char* path = "c:\\Program Files\\Orvo\\Camera Utility\\Lumiset.hlp";
    ASSERT_TRUE(WinHelpA(nullptr, path, HELP_CONTENTS, 0));
    HWND viewer = FindWindowA(nullptr, "Lumiset.hlp - Help");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_EQ(viewerText(viewer), "Vistrel camera settings help");

    // Asking again brings the same viewer with the file read anew.
    std::ofstream(folder / "Lumiset.hlp") << "Second edition";
    ASSERT_TRUE(WinHelpA(nullptr, path, HELP_CONTENTS, 0));
    EXPECT_EQ(FindWindowA(nullptr, "Lumiset.hlp - Help"), viewer);
    EXPECT_EQ(viewerText(viewer), "Second edition");

    EXPECT_TRUE(WinHelpA(nullptr, path, HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(viewer));
}

TEST_F(HelpTest, AMissingFileShowsOneLineSayingSo) {
    ASSERT_TRUE(WinHelpA(nullptr, "c:\\Nowhere\\Missing.hlp", HELP_CONTENTS, 0));
    HWND viewer = FindWindowA(nullptr, "Missing.hlp - Help");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewerText(viewer), "Cannot open the help file c:\\Nowhere\\Missing.hlp.");
    EXPECT_FALSE(WinHelpA(nullptr, nullptr, HELP_CONTENTS, 0));
    WinHelpA(nullptr, nullptr, HELP_QUIT, 0);
}

TEST_F(DialogTest, TemplatesRegisteredAsResourcesFollowTheUserLanguage) {
    DialogTemplate english = testTemplate();
    english.title = "English";
    DialogTemplate japanese = testTemplate();
    japanese.title = "日本語";
    platform::resources::registerDialog(nullptr, platform::resources::kEnglish, 102, &english);
    platform::resources::registerDialog(nullptr, platform::resources::kJapanese, 102, &japanese);

    const char* saved = std::getenv("LC_ALL");
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(platform::resources::findDialog(nullptr, 102), &japanese);
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(platform::resources::findDialog(nullptr, 102), &english);
    EXPECT_EQ(platform::resources::findDialog(nullptr, 103), nullptr);

    // A run by id: the procedure reads the title and ends the dialog at once.
    static char title[32];
    const auto readTitle = +[](HWND window, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            GetWindowTextA(window, title, sizeof title);
            EndDialog(window, 9);
        }
        return FALSE;
    };
    setenv("LC_ALL", "ja", 1);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(102), nullptr, readTitle, 0), 9);
    EXPECT_STREQ(title, "日本語");
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(103), nullptr, readTitle, 0), -1);
    if (saved != nullptr) {
        setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

} // namespace
} // namespace dialogtest
