// Dialogs from templates: placement in dialog units, WM_INITDIALOG and the first focus, the
// dialog's item calls, and modal runs ended by Enter, Esc, the close box and other threads.
#include <thread>

#include "dialog_fixture.h"

namespace dialogtest {
namespace {

RECT clientPlaceOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(DialogTest, ControlsAndClientAreaArePlacedByTheTemplateFontsBaseUnits) {
    createDialog();
    ASSERT_NE(dialog, nullptr);

    // 8-point "MS Shell Dlg": base units 6 x 13.
    RECT mapped{10, 10, 110, 22};
    ASSERT_TRUE(MapDialogRect(dialog, &mapped));
    EXPECT_EQ(mapped.left, 15);
    EXPECT_EQ(mapped.top, 16); // 16.25
    EXPECT_EQ(mapped.right, 165);
    EXPECT_EQ(mapped.bottom, 36); // 35.75

    const RECT slider = clientPlaceOf(item(kSlider));
    EXPECT_EQ(slider.left, 15);
    EXPECT_EQ(slider.top, 16);
    EXPECT_EQ(slider.right - slider.left, 150);
    EXPECT_EQ(slider.bottom - slider.top, 20); // 12 * 13 / 8 = 19.5

    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 300);  // 200 * 6 / 4
    EXPECT_EQ(client.bottom, 195); // 120 * 13 / 8

    // The frame goes around the client area; the dialog stays on the screen.
    RECT window{};
    GetWindowRect(dialog, &window);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 22);

    RECT notADialog{0, 0, 4, 8};
    EXPECT_FALSE(MapDialogRect(item(kSlider), &notADialog));
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
}

TEST_F(DialogTest, ATemplateInAnotherFontHasOtherUnits) {
    DialogTemplate gothic = testTemplate();
    gothic.fontFace = "ＭＳ Ｐゴシック";
    gothic.pointSize = 9;
    dialog = CreateDialogIndirectParamA(nullptr, &gothic, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    RECT rect{7, 7, 193, 170};
    MapDialogRect(dialog, &rect);
    EXPECT_EQ(rect.left, 14);    // 7 * 8 / 4
    EXPECT_EQ(rect.top, 11);     // 7 * 13 / 8 = 11.375
    EXPECT_EQ(rect.right, 386);  // 193 * 8 / 4
    EXPECT_EQ(rect.bottom, 276); // 170 * 13 / 8 = 276.25
}

TEST_F(DialogTest, InitDialogAnsweringTrueFocusesTheFirstTabStop) {
    createDialog();
    ASSERT_EQ(events(WM_INITDIALOG).size(), 1u);
    EXPECT_EQ(initFocus, item(kSlider));
    EXPECT_EQ(initParam, reinterpret_cast<LPARAM>(this));
    EXPECT_EQ(GetFocus(), item(kSlider));
    EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(DialogTest, InitDialogAnsweringFalseLeavesTheFocusAlone) {
    initAnswer = FALSE;
    answer = [this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITDIALOG) {
            dialog = window;
            SetFocus(GetDlgItem(window, IDCANCEL));
            return FALSE;
        }
        return std::nullopt;
    };
    createDialog();
    EXPECT_EQ(GetFocus(), item(IDCANCEL));
}

TEST_F(DialogTest, ItemCallsFindControlsByIdAndWorkOnThem) {
    createDialog();
    HWND entry = item(kEntry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetDlgCtrlID(entry), kEntry);
    EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);

    char text[32] = {};
    EXPECT_EQ(GetDlgItemTextA(dialog, kEntry, text, sizeof text), 4u);
    EXPECT_STREQ(text, "text");
    EXPECT_TRUE(SetDlgItemTextA(dialog, kValueBox, "63"));
    GetDlgItemTextA(dialog, kValueBox, text, sizeof text);
    EXPECT_STREQ(text, "63");
    EXPECT_EQ(GetDlgItemTextA(dialog, 999, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");

    EXPECT_TRUE(CheckDlgButton(dialog, kSecondRadio, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSecondRadio), static_cast<UINT>(BST_CHECKED));
    CheckRadioButton(dialog, kFirstRadio, kThirdRadio, kThirdRadio);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSecondRadio), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kThirdRadio), static_cast<UINT>(BST_CHECKED));

    SendDlgItemMessageA(dialog, kSlider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 63));
    EXPECT_EQ(SendDlgItemMessageA(dialog, kSlider, TBM_GETRANGEMAX, 0, 0), 63);
}

TEST_F(DialogTest, EnterEscAndTheCloseBoxEndAModalRun) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Enter", [](HWND) { platform::input::pressKey(VK_RETURN); }, IDOK},
        {"Esc", [](HWND) { platform::input::pressKey(VK_ESCAPE); }, IDCANCEL},
        {"close box", [](HWND window) { platform::input::requestClose(window); }, IDCANCEL},
        {"Enter on the focused Cancel button",
         [](HWND window) {
             SetFocus(GetDlgItem(window, IDCANCEL));
             platform::input::pressKey(VK_RETURN);
         },
         IDCANCEL},
        {"Enter after DM_SETDEFID",
         [](HWND window) {
             SendMessageA(window, DM_SETDEFID, IDCANCEL, 0);
             platform::input::pressKey(VK_RETURN);
         },
         IDCANCEL},
        {"a click on OK", [this](HWND window) { click(GetDlgItem(window, IDOK)); }, IDOK},
    };
    for (const auto& c : cases) {
        clearEvents();
        EXPECT_EQ(runModal(c.act), c.result) << c.what;
        EXPECT_FALSE(IsWindow(dialog)) << c.what;
        platform::input::reset();
    }
}

TEST_F(DialogTest, DefIdMovesTheDefaultButtonLook) {
    createDialog();
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), IDCANCEL);
    EXPECT_EQ(GetWindowLongA(item(IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(item(IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(DialogTest, AModalRunDisablesItsOwnerUntilItEnds) {
    WNDCLASSA ownerClass{};
    ownerClass.lpfnWndProc = DefWindowProcA;
    ownerClass.lpszClassName = "DialogTestOwner";
    RegisterClassA(&ownerClass);
    HWND owner = CreateWindowExA(0, "DialogTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    BOOL enabledWhileRunning = TRUE;
    HWND ownerSeen = nullptr;
    POINT dialogOrigin{};
    const INT_PTR result = runModal(
        [&](HWND window) {
            enabledWhileRunning = IsWindowEnabled(owner);
            ownerSeen = GetWindow(window, GW_OWNER);
            ClientToScreen(window, &dialogOrigin);
            EndDialog(window, 7);
        },
        owner);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(enabledWhileRunning);
    EXPECT_EQ(ownerSeen, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The template's place (0, 0) is the owner's client origin.
    POINT ownerOrigin{};
    ClientToScreen(owner, &ownerOrigin);
    EXPECT_EQ(dialogOrigin.x, ownerOrigin.x);
    EXPECT_EQ(dialogOrigin.y, ownerOrigin.y);
    DestroyWindow(owner);
}

TEST_F(DialogTest, EndingInInitDialogSkipsTheLoop) {
    answer = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITDIALOG) {
            EndDialog(window, 5);
            return FALSE;
        }
        return std::nullopt;
    };
    EXPECT_EQ(runModal(nullptr), 5);
}

TEST_F(DialogTest, NoTemplateNoDialog) {
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, nullptr, nullptr, 0), -1);
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
    DialogItem broken{"NoSuchClass", "", 1, WS_VISIBLE, 0, 0, 0, 10, 10};
    DialogTemplate withBrokenItem = testTemplate();
    withBrokenItem.items = &broken;
    withBrokenItem.itemCount = 1;
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, &withBrokenItem, nullptr, nullptr, 0), nullptr);
}

using ModalThreadTest = DialogTest;

TEST_F(ModalThreadTest, PostsFromAWorkerThreadReachTheModalLoopInOrder) {
    constexpr int kCount = 200;
    std::vector<int> received;
    DWORD receivingThread = 0;
    std::thread worker;
    answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_APP + 2) {
            received.push_back(static_cast<int>(wParam));
            receivingThread = GetCurrentThreadId();
            if (static_cast<int>(wParam) == kCount - 1) {
                EndDialog(window, 42);
            }
            return 0;
        }
        return std::nullopt;
    };
    const INT_PTR result = runModal([&](HWND window) {
        worker = std::thread([window] {
            for (int i = 0; i < kCount; ++i) {
                PostMessageA(window, WM_APP + 2, static_cast<WPARAM>(i), 0);
            }
        });
    });
    worker.join();
    EXPECT_EQ(result, 42);
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(receivingThread, GetCurrentThreadId());
}

TEST_F(ModalThreadTest, AQuitPostedDuringAModalRunEndsItAndReachesTheOuterLoop) {
    const INT_PTR result = runModal([](HWND) { PostQuitMessage(3); });
    EXPECT_EQ(result, -1);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace
} // namespace dialogtest
