// The main dialog's life with the camera: what creation and destruction do to the camera, the
// overlay and the keep-awake request; the preview of either platform family, and a preview that
// cannot be built; the full layout's window place; the page switch.
#include <functional>

#include "capturesink/capture_sink.h"
#include "dialog_fixture.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "platform/media/registration.h"
#include "platform/media/test_hooks.h"
#include "platform/overlay.h"
#include "platform/session.h"
#include "platform/settings.h"
#include "resources/resource_ids.h"

namespace dialogtest {
namespace {

using CameraDialogTest = DialogTest;

constexpr DWORD kAwake = ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;

std::size_t requestsWithCode(std::uint32_t code) {
    std::size_t n = 0;
    for (const auto& request : glimmercam::test::requests()) {
        n += request.code == code ? 1 : 0;
    }
    return n;
}

TEST_F(CameraDialogTest, TheCameraIsOpenAndTheDisplayKeptAwakeWhileTheDialogRuns) {
    installCamera();
    glimmercam::test::turn(0);
    platform::resetOverlay();
    CCameraDlg dialog;
    DWORD awakeWhileRunning = 0;
    std::size_t registrationsWhileRunning = 0;
    bool running = false;
    std::vector<platform::OverlayEscapeRecord> atStart;
    runDialog(dialog, [&] {
        awakeWhileRunning = platform::session::executionState(GetCurrentThreadId());
        registrationsWhileRunning = requestsWithCode(glimmercam::kIoctlRegisterEvent);
        running = dialog.preview().m_running != 0;
        atStart = platform::takeOverlayEscapeLog();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(dialog.cameraAvailable());
    EXPECT_EQ(awakeWhileRunning, kAwake);
    EXPECT_EQ(registrationsWhileRunning, 1u);
    EXPECT_TRUE(running);
    // Facing the user: the flip is on before the picture starts; freeze mode for still
    // pictures (which asks for single buffering) comes once it runs.
    ASSERT_GE(atStart.size(), 2u);
    EXPECT_EQ(atStart[atStart.size() - 2].code, platform::kOverlayHFlipOn);
    EXPECT_EQ(atStart.back().code, platform::kOverlaySingleBufferOn);

    // Destroyed: overlay defaults back, keep-awake ended, camera closed, library unloaded.
    const auto atEnd = platform::takeOverlayEscapeLog();
    ASSERT_FALSE(atEnd.empty());
    EXPECT_EQ(atEnd.front().code, platform::kOverlayDefaults);
    EXPECT_EQ(platform::session::executionState(GetCurrentThreadId()), ES_CONTINUOUS);
    EXPECT_EQ(requestsWithCode(glimmercam::kIoctlUnregisterEvent), 1u);
    EXPECT_EQ(dialog.library().module(), nullptr);
    EXPECT_EQ(dialog.preview().m_graph, nullptr);
}

TEST_F(CameraDialogTest, ADriverThatNeverReportsReadinessDelaysThePictureTenSeconds) {
    installCamera();
    glimmercam::test::settle(); // the driver runs and has said once that it is ready
    storeDriverParameter("Initialized", 0);
    clock->clearPauses();
    CCameraDlg dialog;
    bool running = false;
    std::size_t waits = 0;
    runDialog(dialog, [&] {
        running = dialog.preview().m_running != 0;
        waits = clock->pauseCount(100);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(waits, 100u);
    EXPECT_TRUE(running);
}

TEST_F(CameraDialogTest, AnotherDirectionLeavesTheFlipAlone) {
    installCamera();
    glimmercam::test::turn(1);
    platform::resetOverlay();
    CCameraDlg dialog;
    std::vector<platform::OverlayEscapeRecord> atStart;
    runDialog(dialog, [&] {
        atStart = platform::takeOverlayEscapeLog();
        dialog.EndDialog(IDCANCEL);
    });
    for (const auto& escape : atStart) {
        EXPECT_NE(escape.code, platform::kOverlayHFlipOn);
    }
}

TEST_F(CameraDialogTest, OnTheWindows9xFamilyThePictureRunsBesideTheCaptureSink) {
    platform::setPlatformFamily(VER_PLATFORM_WIN32_WINDOWS);
    installCamera();
    ASSERT_TRUE(capturesink::install());
    // The family's own parameters key: the program reads it, and the driver marked it ready.
    storeDriverParameter("Brightness", 21);
    clock->clearPauses();
    CCameraDlg dialog;
    bool running = false;
    bool sinkInGraph = false;
    int videoWidth = 0;
    COLORREF background = 0;
    std::size_t readinessPauses = 0;
    BYTE brightness = 0;
    runDialog(dialog, [&] {
        running = dialog.preview().m_running != 0;
        sinkInGraph = dialog.preview().m_captureSink != nullptr;
        videoWidth = dialog.preview().m_videoWidth;
        background = dialog.preview().m_backColor;
        readinessPauses = clock->pauseCount(100);
        brightness = dialog.openSettings().brightness;
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(running);
    EXPECT_TRUE(sinkInGraph);
    EXPECT_EQ(videoWidth, 320);
    EXPECT_EQ(background, RGB(0, 0, 255));
    EXPECT_EQ(readinessPauses, 0u);
    EXPECT_EQ(brightness, 21);
    // Released with the rest of the graph when the dialog went.
    EXPECT_EQ(dialog.preview().m_captureSink, nullptr);
}

// A graph that cannot be built when the dialog opens: the program's message, then the dialog
// ends as cancelled without writing the opening values back, keeps its place under the names
// of a present camera, and takes down what was built.
struct FailedBuildCase {
    const char* name;
    DWORD family;
    // Takes away what the recipe needs.
    std::function<void()> breakGraph;
};

class FailedBuildTest : public DialogTest, public ::testing::WithParamInterface<FailedBuildCase> {};

TEST_P(FailedBuildTest, TheMessageThenCancelWithThePlaceSavedAndTheGraphTakenDown) {
    const FailedBuildCase& c = GetParam();
    platform::setPlatformFamily(c.family);
    installCamera();
    storeDriverParameter("Brightness", 30);
    c.breakGraph();
    const long objectsBefore = platform::media::liveObjects();
    CCameraDlg dialog;
    HWND window = nullptr;
    whileModal([&] {
        window = dialog.m_hWnd;
        dialog.SetWindowPos(nullptr, 150, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        answerBox();
    });
    clearRequests();
    // The dialog ends before its own loop runs, so this never gets to end it with OK.
    const INT_PTR result = runDialog(dialog, [&] { dialog.EndDialog(IDOK); });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Vistrel");
    EXPECT_EQ(boxes[0].text,
              "There is not enough video memory at this display resolution and number of colors.");
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // No Cancel: the opening brightness was not written back.
    EXPECT_TRUE(registerWrites().empty());
    EXPECT_EQ(requestsWithCode(glimmercam::kIoctlUnregisterEvent), 1u);
    EXPECT_EQ(storedPosition("WindowPositionWithOverlay_Left"), 150);
    EXPECT_EQ(storedPosition("WindowPositionNonOverlay_Left"), std::nullopt);
    const CPreviewGraph& preview = dialog.preview();
    for (const void* pointer : {static_cast<const void*>(preview.m_captureBuilder),
                                static_cast<const void*>(preview.m_captureFilter),
                                static_cast<const void*>(preview.m_graph),
                                static_cast<const void*>(preview.m_streamConfig),
                                static_cast<const void*>(preview.m_videoWindow),
                                static_cast<const void*>(preview.m_mediaControl),
                                static_cast<const void*>(preview.m_captureSink)}) {
        EXPECT_EQ(pointer, nullptr);
    }
    EXPECT_EQ(platform::media::liveObjects(), objectsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, FailedBuildTest,
    ::testing::Values(
        // The camera's filter cannot be made: only the capture graph builder was obtained.
        FailedBuildCase{"NtWithoutTheCaptureFilter", VER_PLATFORM_WIN32_NT,
                        [] {
                            ASSERT_TRUE(
                                platform::media::unregisterServer(glimmercam::kCaptureFilterClass));
                        }},
        // No capture sink is registered: the graph is whole but for the sink.
        FailedBuildCase{"Win9xWithoutTheCaptureSink", VER_PLATFORM_WIN32_WINDOWS, [] {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraDialogTest, TheFullLayoutKeepsItsOwnPlace) {
    installCamera();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orvo Corporation\\Vistrel", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD left = 310;
    const DWORD compactLeft = 12;
    RegSetValueExA(key, "WindowPositionWithOverlay_Left", 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&left), sizeof left);
    RegSetValueExA(key, "WindowPositionNonOverlay_Left", 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&compactLeft), sizeof compactLeft);
    RegCloseKey(key);
    CCameraDlg dialog;
    RECT opened{};
    bool previewShown = false;
    runDialog(dialog, [&] {
        opened = windowRect(dialog.m_hWnd);
        previewShown = visible(dialog, IDC_PREVIEW);
        dialog.SetWindowPos(nullptr, 77, 66, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(opened.left, 310);
    EXPECT_EQ(opened.top, 67);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(storedPosition("WindowPositionWithOverlay_Top"), 66);
    EXPECT_EQ(storedPosition("WindowPositionNonOverlay_Left"), compactLeft);
}

// Page switches by the tab control's notification, as a click on a tab sends it.
class PageTest : public DialogTest {
  protected:
    static int focusId() { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(PageTest, ModePageFocusesTheCamerasPictureModeAndShowsTenRadioButtons) {
    installCamera();
    // Picture mode 2 (frame) in the camera's mode register.
    const int mode = glimmercam::test::getRegister(glimmercam::kRegMode);
    glimmercam::test::setRegister(glimmercam::kRegMode,
                                  static_cast<std::uint8_t>((mode & ~0x30) | 0x20));
    CCameraDlg dialog;
    int focus = 0;
    int item = -1;
    std::vector<int> radiosShown;
    bool slidersHidden = false;
    runDialog(dialog, [&] {
        dialog.GetDlgItem(IDC_SLIDER_CONTRAST)->SetFocus();
        selectPage(dialog, 1);
        focus = focusId();
        item = dialog.turnixItem();
        for (int id = IDC_WB_INDOOR; id <= IDC_EXP_HOLD; ++id) {
            if (visible(dialog, id))
                radiosShown.push_back(id);
        }
        slidersHidden = !visible(dialog, IDC_SLIDER_CONTRAST) && !visible(dialog, IDC_BOX_HUE);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(focus, IDC_PM_FRAME);
    EXPECT_EQ(item, 7);
    EXPECT_EQ(radiosShown,
              (std::vector<int>{1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1053}));
    EXPECT_TRUE(slidersHidden);
}

TEST_F(PageTest, ModePageWithAPictureModeWithoutButtonMovesNoFocusButTakesItem7) {
    installCamera();
    const struct {
        const char* what;
        std::uint8_t modeRegister;
    } cases[] = {
        {"picture mode 1", 0x10},
        {"a busy camera: the register holds 255", 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        glimmercam::test::setRegister(glimmercam::kRegMode, c.modeRegister);
        CCameraDlg dialog;
        int focus = 0;
        int item = -1;
        runDialog(dialog, [&] {
            pump();
            dialog.GetDlgItem(IDC_SLIDER_CONTRAST)->SetFocus();
            selectPage(dialog, 1);
            focus = focusId();
            item = dialog.turnixItem();
            dialog.EndDialog(IDCANCEL);
        });
        // No button was given the focus; where the platform puts the focus of the hidden
        // slider does not move the wheel's item off the page shown.
        for (int id : {IDC_PM_FIELD, IDC_PM_FRAME, IDC_PM_INTERPOLATED}) {
            EXPECT_NE(focus, id);
        }
        EXPECT_EQ(item, 7);
    }
}

TEST_F(PageTest, BackToTheImagePageMovesTheFocusOnlyFromAModeItem) {
    installCamera();
    CCameraDlg dialog;
    std::vector<std::pair<int, int>> seen;
    runDialog(dialog, [&] {
        // From the white-balance group: the item becomes 0 and slider 1033 gets the focus.
        selectPage(dialog, 1);
        dialog.GetDlgItem(IDC_WB_OUTDOOR)->SetFocus();
        seen.emplace_back(focusId(), dialog.turnixItem());
        selectPage(dialog, 0);
        seen.emplace_back(focusId(), dialog.turnixItem());
        // While the colour slider is the item, nothing moves.
        dialog.GetDlgItem(IDC_SLIDER_COLOR)->SetFocus();
        selectPage(dialog, 0);
        seen.emplace_back(focusId(), dialog.turnixItem());
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {IDC_WB_OUTDOOR, 6}, {IDC_SLIDER_BRIGHTNESS, 0}, {IDC_SLIDER_COLOR, 9}}));
}

TEST_F(PageTest, StoredValuesOutsideTheControlsShowAsLimitOrNoSelection) {
    installCamera();
    storeDriverParameter("Brightness", 200);
    // Picture mode 1 (bits 4-5), white balance 2, exposure 1.
    storeDriverParameter("MutePictureExposureWhitebalance", 0x16);
    CCameraDlg dialog;
    int brightnessPlace = -1;
    std::vector<UINT> pictureModeChecks;
    UINT outdoor = 0;
    UINT exposure100 = 0;
    runDialog(dialog, [&] {
        brightnessPlace =
            static_cast<int>(dialog.GetDlgItem(IDC_SLIDER_BRIGHTNESS)->SendMessage(TBM_GETPOS));
        for (int id : {IDC_PM_FIELD, IDC_PM_FRAME, IDC_PM_INTERPOLATED}) {
            pictureModeChecks.push_back(IsDlgButtonChecked(dialog.m_hWnd, id));
        }
        outdoor = IsDlgButtonChecked(dialog.m_hWnd, IDC_WB_OUTDOOR);
        exposure100 = IsDlgButtonChecked(dialog.m_hWnd, IDC_EXP_100);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(brightnessPlace, 63);
    EXPECT_EQ(pictureModeChecks, (std::vector<UINT>(3, BST_UNCHECKED)));
    EXPECT_EQ(outdoor, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(exposure100, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dialog.openSettings().pictureMode, 1);
}

} // namespace
} // namespace dialogtest
