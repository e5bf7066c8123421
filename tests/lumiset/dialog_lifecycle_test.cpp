// The main dialog's life without a camera: the binding's messages, the frame (title, icons,
// system menu and About box), the camera library's event message and the close box.
#include "dialog_fixture.h"
#include "platform/input.h"
#include "platform/session.h"
#include "resources/resource_ids.h"
#include "shell/registered_messages.h"

namespace dialogtest {
namespace {

using LifecycleTest = DialogTest;

// No library path is recorded, so initialisation shows the load error and then the open error; the
// two queued answers close them in that order before act runs.
TEST_F(LifecycleTest, WithoutTheLibraryBothMessagesComeInOrderAndTheDialogIsCompact) {
    CCameraDlg dialog;
    BOOL available = TRUE;
    whileModal([this] { answerBox(); });
    whileModal([this] { answerBox(); });
    const INT_PTR result = runDialog(dialog, [&] {
        // Read inside the loop, after initialisation has finished and while the dialog is still
        // up.
        available = dialog.cameraAvailable();
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Tessvid.dll Load Error");
    EXPECT_EQ(boxes[1].text, "Tessvid.dll Open Error");
    // Captioned with the application's name.
    EXPECT_EQ(boxes[0].caption, "Lumiset");
    EXPECT_FALSE(available);
    // No camera: nothing asked the system to stay awake.
    EXPECT_EQ(platform::session::executionState(GetCurrentThreadId()), ES_CONTINUOUS);
}

TEST_F(LifecycleTest, TheFrameCarriesTitleIconsAndTheAboutItem) {
    // With the path recorded only the open error box appears, answered by the single queued
    // action.
    recordLibraryPath();
    CCameraDlg dialog;
    const HICON programIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME));
    std::string title;
    LRESULT bigIcon = 0;
    LRESULT smallIcon = 0;
    LRESULT dragIcon = 0;
    LRESULT eventAnswer = 0;
    UINT lastItem = 0;
    std::string lastItemText;
    std::string aboutTitle;
    std::string aboutVersion;
    whileModal([this] { answerBox(); });
    runDialog(dialog, [&] {
        title = text(dialog.m_hWnd);
        bigIcon = dialog.SendMessage(WM_GETICON, ICON_BIG);
        smallIcon = dialog.SendMessage(WM_GETICON, ICON_SMALL);
        dragIcon = dialog.SendMessage(WM_QUERYDRAGICON);
        // The test expects the library's event message handler to answer 1.
        eventAnswer = dialog.SendMessage(g_tessvidEventMessage, 5, 0x1234);
        HMENU menu = GetSystemMenu(dialog.m_hWnd, FALSE);
        const int count = GetMenuItemCount(menu);
        // count - 1 indexes the last item of the system menu.
        lastItem = GetMenuItemID(menu, count - 1);
        char itemText[64] = {};
        GetMenuStringA(menu, IDM_ABOUTBOX, itemText, sizeof itemText, MF_BYCOMMAND);
        lastItemText = itemText;
        // The About item runs the About box modally; its OK ends it.
        whileModal([&] {
            HWND about = GetActiveWindow();
            aboutTitle = text(about);
            aboutVersion = text(GetDlgItem(about, IDC_ABOUT_VERSION));
            SendMessageA(about, WM_COMMAND, IDOK, 0);
        });
        // The About box's own modal loop runs the queued action, so this send returns only after
        // its OK has closed it.
        dialog.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(title, "Vistrel");
    EXPECT_NE(programIcon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(bigIcon), programIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(smallIcon), programIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(dragIcon), programIcon);
    EXPECT_EQ(eventAnswer, 1);
    EXPECT_EQ(lastItem, static_cast<UINT>(IDM_ABOUTBOX));
    EXPECT_EQ(lastItemText, "&About Vistrel");
    EXPECT_EQ(aboutTitle, "Vistrel");
    EXPECT_EQ(aboutVersion, "Vistrel Version 1.20");
}

TEST_F(LifecycleTest, TheCloseBoxEndsTheDialogAsCancel) {
    recordLibraryPath();
    CCameraDlg dialog;
    whileModal([this] { answerBox(); });
    // Closed through the platform input layer as the close box would be; the result is cancel.
    EXPECT_EQ(runDialog(dialog, [&] { platform::input::requestClose(dialog.m_hWnd); }), IDCANCEL);
    // DoModal has detached the window handle by the time it returns.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

} // namespace
} // namespace dialogtest
