// Suspend, resume, log-off and shutdown with the camera: the preview comes down before the
// system goes and is rebuilt after a resume; a resume whose build fails leaves the dialog
// without a camera for the rest of its life.
#include <algorithm>

#include "dialog_fixture.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/test_interface.h"
#include "platform/desktop_session.h"
#include "platform/media/registration.h"
#include "platform/media/test_hooks.h"
#include "platform/overlay.h"
#include "platform/session.h"
#include "resources/resource_ids.h"
#include "session/private_bus.h"
#include "win/ole.h"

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

// Whether this thread is in a COM apartment: a further initialisation answers S_FALSE there.
bool inApartment() {
    const HRESULT result = CoInitialize(nullptr);
    CoUninitialize();
    return result == S_FALSE;
}

// Leaves every apartment this thread still holds from earlier dialogs' builds, which no log-off
// has balanced, so that a dialog's own initialisation is the only one.
void leaveApartments() {
    while (CoInitialize(nullptr) == S_FALSE) {
        CoUninitialize();
        CoUninitialize();
    }
    CoUninitialize();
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

// A resume in each of the dialog's situations: what it rebuilds, how long it waits for the
// driver, and whether the picture is mirrored again.
struct ResumeCase {
    const char* name;
    bool camera;
    std::uint8_t direction;
    bool driverReady;
    bool rebuilt;
    std::size_t readinessPauses;
    bool flipOn;
};

class ResumeTest : public PowerTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, RebuildsAfterTheReadinessWaitAndPutsTheWheelItemBack) {
    const ResumeCase& c = GetParam();
    if (c.camera) {
        installCamera();
        glimmercam::test::turn(c.direction);
    } else {
        recordLibraryPath();
        whileModal([this] { answerBox(); });
    }
    CCameraDlg dialog;
    LRESULT answer = 0;
    bool rebuilt = false;
    std::size_t readinessPauses = 0;
    std::vector<platform::OverlayEscapeRecord> escapes;
    int item = -1;
    runDialog(dialog, [&] {
        pump();
        if (!c.driverReady) {
            storeDriverParameter("Initialized", 0);
        }
        dialog.GetDlgItem(IDC_SLIDER_COLOR)->SetFocus();
        platform::session::powerBroadcast(PBT_APMQUERYSUSPEND);
        platform::takeOverlayEscapeLog();
        clock->clearPauses();
        answer = answerOf(platform::session::powerBroadcast(PBT_APMRESUMESUSPEND), dialog.m_hWnd);
        rebuilt = running(dialog);
        readinessPauses = clock->pauseCount(100);
        escapes = platform::takeOverlayEscapeLog();
        item = dialog.turnixItem();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(rebuilt, c.rebuilt);
    EXPECT_EQ(readinessPauses, c.readinessPauses);
    const bool flipOn =
        std::any_of(escapes.begin(), escapes.end(), [](const platform::OverlayEscapeRecord& e) {
            return e.code == platform::kOverlayHFlipOn;
        });
    EXPECT_EQ(flipOn, c.flipOn);
    EXPECT_EQ(item, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, ResumeTest,
    ::testing::Values(ResumeCase{"FacingTheUser", true, 0, true, true, 0, true},
                      ResumeCase{"FacingAway", true, 1, true, true, 0, false},
                      // Started after a hundred pauses of 100 ms whatever the flag says then.
                      ResumeCase{"DriverNeverReady", true, 1, false, true, 100, false},
                      // Nothing to rebuild; the wait for the driver is made all the same.
                      ResumeCase{"NoCamera", false, 0, false, false, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerTest, AResumeWithoutTheQueryLeavesOneGraphAndOneStream) {
    installCamera();
    CCameraDlg dialog;
    long objectsBefore = 0;
    long objectsAfter = 0;
    std::size_t streamsBefore = 0;
    std::size_t streamsAfter = 0;
    bool resumed = false;
    runDialog(dialog, [&] {
        pump();
        {
            platform::media::ManualFramePacing pacing;
            streamsBefore = pacing.streams();
        }
        objectsBefore = platform::media::liveObjects();
        platform::session::powerBroadcast(PBT_APMRESUMESUSPEND);
        resumed = running(dialog);
        objectsAfter = platform::media::liveObjects();
        {
            platform::media::ManualFramePacing pacing;
            streamsAfter = pacing.streams();
        }
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(streamsBefore, 1u);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(streamsAfter, 1u);
    // A second graph over the first would leave the first's graph, builder and filters alive.
    EXPECT_LE(objectsAfter, objectsBefore);
}

std::size_t held(sessiontest::PrivateBus& bus, const char* what, const char* mode) {
    const auto locks = bus.inhibitors();
    return static_cast<std::size_t>(std::count_if(locks.begin(), locks.end(), [&](auto& lock) {
        return lock.what == what && lock.mode == mode;
    }));
}

// The same, told by logind over a real bus: the picture is down before the system may sleep,
// and one stream runs again after the wake-up; the keep-awake request holds the desktop's locks
// while the dialog lives.
TEST_F(PowerTest, LogindSleepAndWakeTakeThePreviewDownBeforeTheLockGoesAndBuildItAgain) {
    installCamera();
    sessiontest::PrivateBus bus;
    CCameraDlg dialog;
    bool before = false;
    bool slept = false;
    bool atRelease = true;
    bool woke = false;
    bool afterWake = false;
    std::size_t streams = 0;
    std::size_t sleepBlocks = 0;
    runDialog(dialog, [&] {
        pump();
        platform::session::listenToDesktop();
        before = running(dialog);
        sleepBlocks = held(bus, "sleep", "block");
        bus.emitLogind("PrepareForSleep", "b", {g_variant_new_boolean(TRUE)});
        slept = sessiontest::pumpUntil([&] { return held(bus, "sleep", "delay") == 0; });
        atRelease = running(dialog);
        bus.emitLogind("PrepareForSleep", "b", {g_variant_new_boolean(FALSE)});
        woke = sessiontest::pumpUntil([&] { return held(bus, "sleep", "delay") == 1; });
        afterWake = running(dialog);
        platform::media::ManualFramePacing pacing;
        streams = pacing.streams();
        dialog.EndDialog(IDCANCEL);
    });
    // The dialog's end gave the keep-awake request back.
    EXPECT_TRUE(sessiontest::pumpUntil([&] { return held(bus, "sleep", "block") == 0; }));
    platform::session::stopListening();
    EXPECT_TRUE(before);
    EXPECT_EQ(sleepBlocks, 1u);
    ASSERT_TRUE(slept);
    EXPECT_FALSE(atRelease);
    ASSERT_TRUE(woke);
    EXPECT_TRUE(afterWake);
    EXPECT_EQ(streams, 1u);
    EXPECT_EQ(bus.screenSaverCalls(), (std::vector<std::string>{"Inhibit", "UnInhibit"}));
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
    leaveApartments();
    CCameraDlg dialog;
    LRESULT answer = 0;
    bool comBeforeQuery = false;
    bool afterQuery = true;
    bool comAfterQuery = true;
    bool later = true;
    runDialog(dialog, [&] {
        pump();
        comBeforeQuery = inApartment();
        answer = answerOf(platform::session::queryEndSession(ENDSESSION_LOGOFF), dialog.m_hWnd);
        afterQuery = running(dialog);
        comAfterQuery = inApartment();
        pump();
        later = running(dialog);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(answer, TRUE);
    EXPECT_FALSE(afterQuery);
    EXPECT_FALSE(later);
    EXPECT_TRUE(dialog.cameraAvailable());
    // The build's COM initialisation of the dialog's thread was given back.
    EXPECT_TRUE(comBeforeQuery);
    EXPECT_FALSE(comAfterQuery);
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
    EXPECT_EQ(storedPosition("WindowPositionNonOverlay_Left"), 150);
    EXPECT_EQ(storedPosition("WindowPositionWithOverlay_Left"), std::nullopt);
}

} // namespace
} // namespace dialogtest
