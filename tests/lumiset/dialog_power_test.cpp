// Suspend, resume, log-off and shutdown with the camera: the preview comes down before the
// system goes and is rebuilt after a resume; a resume whose build fails leaves the dialog
// without a camera for the rest of its life.
#include "dialog_fixture.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/test_interface.h"
#include "platform/media/registration.h"
#include "platform/overlay.h"
#include "platform/session.h"
#include "resources/resource_ids.h"

namespace dialogtest {
namespace {

using PowerTest = DialogTest;

LRESULT answerOf(const std::vector<platform::session::Answer>& answers, HWND window) {
    for (const auto& answer : answers) {
        if (answer.window == window) {
            return answer.result;
        }
    }
    ADD_FAILURE() << "the dialog was not asked";
    return -1;
}

bool running(const CCameraDlg& dialog) {
    return dialog.preview().m_running != 0 && dialog.preview().m_graph != nullptr;
}

TEST_F(PowerTest, SuspendTakesThePreviewDownAndResumeRebuildsItAtTheSameWheelItem) {
    installCamera();
    glimmercam::test::turn(0);
    CCameraDlg dialog;
    bool before = false;
    bool suspended = true;
    bool resumed = false;
    LRESULT queryAnswer = 0;
    LRESULT resumeAnswer = 0;
    int itemAfterResume = -1;
    std::vector<platform::OverlayEscapeRecord> resumeEscapes;
    runDialog(dialog, [&] {
        pump();
        before = running(dialog);
        dialog.GetDlgItem(IDC_SLIDER_HUE)->SetFocus();
        queryAnswer =
            answerOf(platform::session::powerBroadcast(PBT_APMQUERYSUSPEND), dialog.m_hWnd);
        suspended = running(dialog);
        platform::takeOverlayEscapeLog();
        resumeAnswer =
            answerOf(platform::session::powerBroadcast(PBT_APMRESUMESUSPEND), dialog.m_hWnd);
        resumed = running(dialog);
        resumeEscapes = platform::takeOverlayEscapeLog();
        itemAfterResume = dialog.turnixItem();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(before);
    EXPECT_EQ(queryAnswer, 1);
    EXPECT_FALSE(suspended);
    EXPECT_EQ(resumeAnswer, 1);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(dialog.cameraAvailable());
    // The camera faces the user: the flip is turned on again before the picture starts.
    ASSERT_FALSE(resumeEscapes.empty());
    EXPECT_EQ(resumeEscapes.front().code, platform::kOverlayHFlipOn);
    // The sliders' focus reports moved the wheel's item; it was put back.
    EXPECT_EQ(itemAfterResume, 10);
}

TEST_F(PowerTest, OtherPowerEventsAreAnsweredAndChangeNothing) {
    installCamera();
    CCameraDlg dialog;
    std::vector<std::pair<LRESULT, bool>> seen;
    runDialog(dialog, [&] {
        pump();
        for (WPARAM event : {WPARAM{PBT_APMSUSPEND}, WPARAM{PBT_APMPOWERSTATUSCHANGE},
                             WPARAM{PBT_APMRESUMEAUTOMATIC}, WPARAM{PBT_APMQUERYSUSPENDFAILED}}) {
            const LRESULT answer =
                answerOf(platform::session::powerBroadcast(event), dialog.m_hWnd);
            seen.emplace_back(answer, running(dialog));
        }
        dialog.EndDialog(IDCANCEL);
    });
    for (const auto& [answer, stillRunning] : seen) {
        EXPECT_EQ(answer, 1);
        EXPECT_TRUE(stillRunning);
    }
}

TEST_F(PowerTest, ALogOffQueryTakesThePreviewDownForGoodAndLetsTheSessionEnd) {
    installCamera();
    CCameraDlg dialog;
    LRESULT answer = 0;
    bool afterQuery = true;
    bool later = true;
    runDialog(dialog, [&] {
        pump();
        answer = answerOf(platform::session::queryEndSession(ENDSESSION_LOGOFF), dialog.m_hWnd);
        afterQuery = running(dialog);
        pump();
        later = running(dialog);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(answer, TRUE);
    EXPECT_FALSE(afterQuery);
    EXPECT_FALSE(later);
    EXPECT_TRUE(dialog.cameraAvailable());
}

TEST_F(PowerTest, AFailedRebuildLeavesTheDialogWithoutCameraAndSavesTheCompactPair) {
    installCamera();
    CCameraDlg dialog;
    BOOL available = TRUE;
    bool secondQueryStopped = false;
    runDialog(dialog, [&] {
        pump();
        platform::session::powerBroadcast(PBT_APMQUERYSUSPEND);
        ASSERT_TRUE(platform::media::unregisterServer(glimmercam::kCaptureFilterClass));
        platform::session::powerBroadcast(PBT_APMRESUMESUSPEND);
        available = dialog.cameraAvailable();
        secondQueryStopped = !running(dialog);
        platform::session::powerBroadcast(PBT_APMQUERYSUSPEND);
        dialog.SetWindowPos(nullptr, 150, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(available);
    EXPECT_TRUE(secondQueryStopped);
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvo Corporation\\Vistrel", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    DWORD left = 0;
    DWORD size = sizeof left;
    EXPECT_EQ(RegQueryValueExA(key, "WindowPositionNonOverlay_Left", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&left), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(left, 150u);
    size = sizeof left;
    EXPECT_EQ(RegQueryValueExA(key, "WindowPositionWithOverlay_Left", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&left), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

} // namespace
} // namespace dialogtest
