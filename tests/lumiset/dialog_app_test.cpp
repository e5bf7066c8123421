// The start-up routine: a second copy ends silently, found by the product title or by the
// single-instance mutex; a first copy runs the dialog and ends when it closes.
#include <fstream>

#include "dialog_fixture.h"
#include "shell/camera_app.h"

namespace dialogtest {
namespace {

class AppTest : public DialogTest {
  protected:
    void TearDown() override {
        if (HANDLE mutex = app().singleInstanceMutex()) {
            CloseHandle(mutex);
        }
        DialogTest::TearDown();
    }
    static CCameraApp& app() { return *static_cast<CCameraApp*>(AfxGetApp()); }

    // Queued for the dialog's loop: notes that the dialog ran and ends it.
    void endDialogIfItRuns() {
        whileModal([this] {
            dialogRan = true;
            if (auto* dialog = dynamic_cast<CDialog*>(AfxGetMainWnd())) {
                dialog->EndDialog(IDCANCEL);
            }
        });
    }

    static HWND topLevelWindow(const char* title) {
        return CreateWindowExA(0, "STATIC", title, WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
    }

    bool dialogRan = false;
};

TEST_F(AppTest, AWindowTitledLikeTheProductEndsTheProgramBeforeTheMutex) {
    HWND other = topLevelWindow("Vistrel");
    endDialogIfItRuns();
    EXPECT_FALSE(app().InitInstance());
    EXPECT_FALSE(dialogRan);
    EXPECT_EQ(app().singleInstanceMutex(), nullptr);
    DestroyWindow(other);
}

TEST_F(AppTest, AHeldMutexEndsTheProgramAndBringsTheMarkedWindowForward) {
    HANDLE firstCopy = CreateMutexA(nullptr, TRUE, "Lumiset");
    ASSERT_NE(firstCopy, nullptr);
    HWND unmarked = topLevelWindow("Another program");
    HWND marked = topLevelWindow("First copy");
    SetPropA(marked, "Lumiset", reinterpret_cast<HANDLE>(1));
    ShowWindow(marked, SW_MINIMIZE);
    SetForegroundWindow(unmarked);

    endDialogIfItRuns();
    EXPECT_FALSE(app().InitInstance());
    EXPECT_FALSE(dialogRan);
    EXPECT_FALSE(IsIconic(marked));
    EXPECT_EQ(GetForegroundWindow(), marked);

    RemovePropA(marked, "Lumiset");
    DestroyWindow(marked);
    DestroyWindow(unmarked);
    CloseHandle(firstCopy);
}

TEST_F(AppTest, AHeldMutexWithoutAMarkedWindowEndsTheProgramQuietly) {
    HANDLE firstCopy = CreateMutexA(nullptr, TRUE, "Lumiset");
    HWND other = topLevelWindow("Another program");
    SetForegroundWindow(other);
    endDialogIfItRuns();
    EXPECT_FALSE(app().InitInstance());
    EXPECT_FALSE(dialogRan);
    EXPECT_EQ(GetForegroundWindow(), other);
    DestroyWindow(other);
    CloseHandle(firstCopy);
}

TEST_F(AppTest, AFirstCopyRunsTheDialogAndEndsWhenItCloses) {
    recordLibraryPath();
    whileModal([this] { answerBox(); });
    endDialogIfItRuns();
    EXPECT_FALSE(app().InitInstance());
    EXPECT_TRUE(dialogRan);
    EXPECT_NE(app().singleInstanceMutex(), nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    // The mutex carries the application's name, not the file's.
    HANDLE again = CreateMutexA(nullptr, FALSE, "Lumiset");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(again);
}

TEST_F(AppTest, F1OpensTheInstalledHelpWhereverTheProgramRunsAndTheViewerGoesWithTheDialog) {
    recordLibraryPath();
    const auto folder = root() / "drive_c" / "Program Files" / "Orvo" / "Camera Utility";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Lumiset.hlp") << "Vistrel help for F1";
    CCameraApp elsewhere;
    elsewhere.setUp("/opt/elsewhere/bin/lumiset", "");
    std::string shown;
    HWND viewer = nullptr;
    whileModal([this] { answerBox(); });
    whileModal([&] {
        platform::input::pressKey(VK_F1);
        pump();
        viewer = FindWindowA(nullptr, "Lumiset.hlp - Help");
        shown = viewer != nullptr ? text(GetDlgItem(viewer, 1)) : "";
        if (auto* dialog = dynamic_cast<CDialog*>(AfxGetMainWnd())) {
            dialog->EndDialog(IDCANCEL);
        }
    });
    EXPECT_FALSE(elsewhere.InitInstance());
    EXPECT_EQ(shown, "Vistrel help for F1");
    EXPECT_FALSE(IsWindow(viewer));
    if (HANDLE mutex = elsewhere.singleInstanceMutex()) {
        CloseHandle(mutex);
    }
}

TEST_F(AppTest, TheApplicationIsLumisetWhateverItsFileIsCalled) {
    for (const char* file : {"/usr/bin/lumiset", "/opt/orvo/Lumiset.exe", "LUMISET"}) {
        CCameraApp named;
        named.setUp(file, "");
        EXPECT_STREQ(named.m_pszAppName, "Lumiset") << file;
        EXPECT_STREQ(AfxGetAppName(), "Lumiset") << file;
    }
    EXPECT_STREQ(app().m_pszExeName, "lumiset");
}

} // namespace
} // namespace dialogtest
