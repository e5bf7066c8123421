// Radio clicks, OK, Cancel, Default and Help.
#include <filesystem>
#include <fstream>
#include <functional>

#include "dialog_fixture.h"
#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "resources/resource_ids.h"

namespace dialogtest {
namespace {

using CommandTest = DialogTest;

void click(CCameraDlg& dialog, int id) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(dialog.m_hWnd, id)));
}

std::vector<int> registersOf(const std::vector<RegisterWrite>& writes) {
    std::vector<int> registers;
    for (const auto& write : writes) {
        registers.push_back(write.reg);
    }
    return registers;
}

TEST_F(CommandTest, ARadioClickWritesItsValueEachTimeAndRecordsIt) {
    installCamera();
    CCameraDlg dialog;
    std::vector<RegisterWrite> once;
    std::vector<RegisterWrite> twice;
    BYTE field = 0;
    runDialog(dialog, [&] {
        pump();
        clearRequests();
        click(dialog, IDC_WB_OUTDOOR);
        once = registerWrites();
        field = dialog.currentSettings().whiteBalance;
        click(dialog, IDC_WB_OUTDOOR);
        twice = registerWrites();
        dialog.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].reg, glimmercam::kRegMode);
    EXPECT_EQ(once[0].value & 3, 2);
    EXPECT_EQ(twice.size(), 2u);
    EXPECT_EQ(field, 2);
    EXPECT_EQ(glimmercam::test::getRegister(glimmercam::kRegMode) & 3, 2);
}

TEST_F(CommandTest, OkWritesTheCurrentValuesInRecordOrder) {
    installCamera();
    CCameraDlg dialog;
    CameraSettings current;
    std::vector<RegisterWrite> writes;
    const INT_PTR result = runDialog(dialog, [&] {
        pump();
        dialog.GetDlgItem(IDC_SLIDER_BRIGHTNESS)->SendMessage(TBM_SETPOS, TRUE, 41);
        dialog.GetDlgItem(IDC_SLIDER_SHARPNESS)->SendMessage(TBM_SETPOS, TRUE, 9);
        pump();
        click(dialog, IDC_EXP_HOLD);
        current = dialog.currentSettings();
        clearRequests();
        click(dialog, IDOK);
        writes = registerWrites();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(registersOf(writes), (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 5}));
    ASSERT_EQ(writes.size(), 8u);
    const BYTE pictureQuality[] = {current.brightness, current.contrast, current.hue, current.color,
                                   current.sharpness};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(writes[i].value, pictureQuality[i]) << i;
    }
    EXPECT_EQ(writes[0].value, 41);
    const int mode = writes[7].value;
    EXPECT_EQ(mode & 3, current.whiteBalance);
    EXPECT_EQ((mode >> 2) & 3, 3);
    EXPECT_EQ((mode >> 4) & 3, current.pictureMode);
}

// Opening: picture mode 3, white balance 2, exposure 1. Clicks make the current record picture
// mode 0, white balance 1, exposure 3; the camera then holds picture mode 2, white balance 3 and
// exposure 0, so each write of the mode register shows which field it took.
struct ModeOrderCase {
    const char* name;
    int command;
    std::vector<int> modeWrites;
};

class ModeOrderTest : public CommandTest, public ::testing::WithParamInterface<ModeOrderCase> {};

TEST_P(ModeOrderTest, PictureModeThenWhiteBalanceThenExposure) {
    installCamera();
    storeDriverParameter("MutePictureExposureWhitebalance", 0x36);
    CCameraDlg dialog;
    std::vector<RegisterWrite> writes;
    runDialog(dialog, [&] {
        pump();
        for (int id : {IDC_PM_FIELD, IDC_WB_INDOOR, IDC_EXP_HOLD}) {
            click(dialog, id);
        }
        glimmercam::test::setRegister(glimmercam::kRegMode, 0x23);
        clearRequests();
        click(dialog, GetParam().command);
        writes = registerWrites();
    });
    std::vector<int> modeWrites;
    for (const auto& write : writes) {
        if (write.reg == glimmercam::kRegMode) {
            modeWrites.push_back(write.value);
        }
    }
    EXPECT_EQ(modeWrites, GetParam().modeWrites);
}

INSTANTIATE_TEST_SUITE_P(Commands, ModeOrderTest,
                         ::testing::Values(ModeOrderCase{"Ok", IDOK, {0x03, 0x01, 0x0D}},
                                           ModeOrderCase{"Cancel", IDCANCEL, {0x33, 0x32, 0x36}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, ARadioChangeTheCameraRefuses100TimesStaysSelectedAndRecorded) {
    installCamera();
    CCameraDlg dialog;
    std::vector<RegisterWrite> writes;
    std::size_t pauses = 0;
    std::vector<UINT> checks;
    BYTE field = 0;
    bool boxShown = true;
    runDialog(dialog, [&] {
        pump();
        selectPage(dialog, 1);
        pump();
        clearRequests();
        clock->clearPauses();
        glimmercam::test::answerWrites(1, glimmercam::test::kAlways);
        dialog.GetDlgItem(IDC_WB_OUTDOOR)->SendMessage(BM_CLICK);
        writes = registerWrites();
        pauses = clock->pauseCount(25);
        glimmercam::test::clearFaults();
        for (int id : {IDC_WB_AUTO, IDC_WB_INDOOR, IDC_WB_OUTDOOR, IDC_WB_HOLD}) {
            checks.push_back(IsDlgButtonChecked(dialog.m_hWnd, id));
        }
        field = dialog.currentSettings().whiteBalance;
        boxShown = GetActiveWindow() != dialog.m_hWnd;
        dialog.EndDialog(IDCANCEL);
    });
    // A hundred attempts of the same value, about 2.5 seconds apart in all, then silence.
    ASSERT_EQ(writes.size(), 100u);
    for (const auto& write : writes) {
        EXPECT_EQ(write.reg, glimmercam::kRegMode);
        EXPECT_EQ(write.value & 3, 2);
    }
    EXPECT_GE(pauses, 99u);
    EXPECT_EQ(checks,
              (std::vector<UINT>{BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
    EXPECT_EQ(field, 2);
    EXPECT_FALSE(boxShown);
    // The camera kept its own value.
    EXPECT_EQ(glimmercam::test::getRegister(glimmercam::kRegMode) & 3, 0);
}

TEST_F(CommandTest, CancelPutsBackTheOpeningValuesRetryingWhatTheCameraRefuses) {
    installCamera();
    storeDriverParameter("Brightness", 30);
    CCameraDlg dialog;
    std::vector<RegisterWrite> writes;
    std::size_t pauses = 0;
    const INT_PTR result = runDialog(dialog, [&] {
        pump();
        dialog.GetDlgItem(IDC_SLIDER_BRIGHTNESS)->SendMessage(TBM_SETPOS, TRUE, 40);
        pump();
        clearRequests();
        clock->clearPauses();
        glimmercam::test::answerWrites(1, 4);
        click(dialog, IDCANCEL);
        writes = registerWrites();
        pauses = clock->pauseCount(25);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Four refusals, then taken: five writes of the opening brightness, then the other seven.
    ASSERT_GE(writes.size(), 12u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(writes[i], (RegisterWrite{0, 30})) << i;
    }
    EXPECT_EQ(registersOf(std::vector<RegisterWrite>(writes.begin() + 5, writes.end())),
              (std::vector<int>{1, 2, 3, 4, 5, 5, 5}));
    EXPECT_GE(pauses, 4u);
    EXPECT_EQ(glimmercam::test::getRegister(glimmercam::kRegBrightness), 30);
}

TEST_F(CommandTest, WithoutAnAvailableCameraOkAndCancelWriteNothing) {
    installCamera();
    for (int command : {IDOK, IDCANCEL}) {
        // Switched off: opening the camera powers it up again, so before each run.
        glimmercam::test::setPower(false);
        CCameraDlg dialog;
        std::vector<RegisterWrite> writes;
        BOOL available = TRUE;
        const INT_PTR result = runDialog(dialog, [&] {
            pump();
            available = dialog.cameraAvailable();
            clearRequests();
            click(dialog, command);
            writes = registerWrites();
        });
        EXPECT_EQ(result, command);
        EXPECT_FALSE(available);
        EXPECT_TRUE(writes.empty()) << command;
    }
}

TEST_F(CommandTest, DefaultShowsWhatTheCameraReportsAndCancelStillRestoresTheOpening) {
    installCamera();
    storeDriverParameter("Contrast", 5);
    CCameraDlg dialog;
    CameraSettings afterDefault;
    CameraSettings camera;
    std::vector<int> positions;
    std::vector<std::string> boxes;
    std::vector<UINT> whiteBalanceChecks;
    std::vector<RegisterWrite> cancelWrites;
    runDialog(dialog, [&] {
        pump();
        click(dialog, IDC_DEFAULT);
        pump();
        afterDefault = dialog.currentSettings();
        using glimmercam::test::getRegister;
        const int mode = getRegister(glimmercam::kRegMode);
        camera = CameraSettings{getRegister(0),
                                getRegister(1),
                                getRegister(2),
                                getRegister(3),
                                getRegister(4),
                                static_cast<BYTE>((mode >> 4) & 3),
                                static_cast<BYTE>(mode & 3),
                                static_cast<BYTE>((mode >> 2) & 3)};
        for (int id = IDC_SLIDER_BRIGHTNESS; id <= IDC_SLIDER_SHARPNESS; ++id) {
            positions.push_back(static_cast<int>(dialog.GetDlgItem(id)->SendMessage(TBM_GETPOS)));
        }
        for (int id : {IDC_BOX_BRIGHTNESS, IDC_BOX_CONTRAST, IDC_BOX_HUE, IDC_BOX_COLOR,
                       IDC_BOX_SHARPNESS}) {
            char text[16] = {};
            GetDlgItemTextA(dialog.m_hWnd, id, text, sizeof text);
            boxes.emplace_back(text);
        }
        for (int id : {IDC_WB_AUTO, IDC_WB_INDOOR, IDC_WB_OUTDOOR, IDC_WB_HOLD}) {
            whiteBalanceChecks.push_back(IsDlgButtonChecked(dialog.m_hWnd, id));
        }
        clearRequests();
        click(dialog, IDCANCEL);
        cancelWrites = registerWrites();
    });
    // The read-back holds what the camera answers after its factory reset, and shows it.
    EXPECT_EQ(afterDefault, camera);
    EXPECT_NE(afterDefault.contrast, 5);
    EXPECT_EQ(positions, (std::vector<int>{camera.brightness, camera.contrast, camera.hue,
                                           camera.color, camera.sharpness}));
    // The value boxes beside the sliders show the read-back values too.
    std::vector<std::string> expectedBoxes;
    for (int position : positions) {
        expectedBoxes.push_back(std::to_string(position));
    }
    EXPECT_EQ(boxes, expectedBoxes);
    std::vector<UINT> expectedChecks(4, BST_UNCHECKED);
    // The buttons in value order: auto, indoor, outdoor, hold.
    expectedChecks[camera.whiteBalance & 3u] = BST_CHECKED;
    EXPECT_EQ(whiteBalanceChecks, expectedChecks);
    // Cancel writes the opening record, not the read-back one.
    ASSERT_GE(cancelWrites.size(), 2u);
    EXPECT_EQ(cancelWrites[1], (RegisterWrite{1, 5}));
}

// The read-back after Default with answers that no control can show: each field keeps what its
// getter answered, a slider stands at its limit, and a group without a button for the value
// keeps its selection.
struct ReadBackCase {
    const char* name;
    bool libraryLoaded;
    // The stored mode register, which the radio groups show at the opening.
    DWORD openingMode;
    // Inside the running dialog: puts the camera into the case's state and reads it back.
    std::function<void(CCameraDlg&)> readBack;
    CameraSettings fields;
    std::vector<int> positions;
    std::vector<int> checked;
    // The fields once the sliders have painted their new places.
    CameraSettings afterPaint;
};

class ReadBackTest : public CommandTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(ReadBackTest, FieldsSlidersAndGroupsFollowTheGetters) {
    const ReadBackCase& c = GetParam();
    if (c.libraryLoaded) {
        installCamera();
        storeDriverParameter("MutePictureExposureWhitebalance", c.openingMode);
    } else {
        whileModal([this] { answerBox(); });
        whileModal([this] { answerBox(); });
    }
    CCameraDlg dialog;
    CameraSettings fields;
    CameraSettings afterPaint;
    std::vector<int> positions;
    std::vector<int> checked;
    runDialog(dialog, [&] {
        pump();
        c.readBack(dialog);
        fields = dialog.currentSettings();
        for (int id = IDC_SLIDER_BRIGHTNESS; id <= IDC_SLIDER_SHARPNESS; ++id) {
            positions.push_back(static_cast<int>(dialog.GetDlgItem(id)->SendMessage(TBM_GETPOS)));
        }
        for (int id = IDC_WB_INDOOR; id <= IDC_EXP_HOLD; ++id) {
            if (IsDlgButtonChecked(dialog.m_hWnd, id) == BST_CHECKED) {
                checked.push_back(id);
            }
        }
        pump();
        afterPaint = dialog.currentSettings();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(afterPaint, c.afterPaint);
}

void pressDefault(CCameraDlg& dialog) {
    click(dialog, IDC_DEFAULT);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadBackTest,
    ::testing::Values(
        // Busy for the brightness getter's 400 reads; the rest is the factory's.
        ReadBackCase{"BrightnessBusy",
                     true,
                     0x09,
                     [](CCameraDlg& dialog) {
                         glimmercam::test::busyForReads(400);
                         pressDefault(dialog);
                     },
                     CameraSettings{255, 32, 32, 32, 24, 2, 0, 0},
                     {63, 32, 32, 32, 24},
                     {IDC_WB_AUTO, IDC_PM_FRAME, IDC_EXP_AUTO},
                     CameraSettings{63, 32, 32, 32, 24, 2, 0, 0}},
        // Opening with picture mode 3, white balance 0, exposure 0; the camera reports picture
        // mode 1, white balance 2, exposure 1: no picture-mode button changes.
        ReadBackCase{"PictureModeOne",
                     true,
                     0x30,
                     [](CCameraDlg& dialog) {
                         glimmercam::test::setRegister(glimmercam::kRegMode, 0x16);
                         dialog.ReadBackSettings();
                     },
                     CameraSettings{32, 32, 32, 32, 24, 1, 2, 1},
                     {32, 32, 32, 32, 24},
                     {IDC_WB_OUTDOOR, IDC_PM_INTERPOLATED, IDC_EXP_100},
                     CameraSettings{32, 32, 32, 32, 24, 1, 2, 1}},
        // Opening with picture mode 0, white balance 1, exposure 2; a mode register that holds
        // 255 reads as busy for all three of its getters.
        ReadBackCase{"ModeRegisterBusy",
                     true,
                     0x09,
                     [](CCameraDlg& dialog) {
                         glimmercam::test::setRegister(glimmercam::kRegMode, 0xFF);
                         dialog.ReadBackSettings();
                     },
                     CameraSettings{32, 32, 32, 32, 24, 255, 255, 255},
                     {32, 32, 32, 32, 24},
                     {IDC_WB_INDOOR, IDC_PM_FIELD, IDC_EXP_MANUAL},
                     CameraSettings{32, 32, 32, 32, 24, 255, 255, 255}},
        // Unbound getters answer 0, and the default request counts as taken.
        ReadBackCase{"LibraryNotLoaded",
                     false,
                     0,
                     pressDefault,
                     CameraSettings{0, 0, 0, 0, 0, 0, 0, 0},
                     {0, 0, 0, 0, 0},
                     {IDC_WB_AUTO, IDC_PM_FIELD, IDC_EXP_AUTO},
                     CameraSettings{0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, ADefaultTheCameraRefusesLeavesThePanelAsItWas) {
    installCamera();
    storeDriverParameter("Hue", 12);
    CCameraDlg dialog;
    CameraSettings before;
    CameraSettings after;
    std::size_t pauses = 0;
    runDialog(dialog, [&] {
        pump();
        before = dialog.currentSettings();
        clock->clearPauses();
        glimmercam::test::answerWrites(1, glimmercam::test::kAlways);
        click(dialog, IDC_DEFAULT);
        pump();
        glimmercam::test::clearFaults();
        after = dialog.currentSettings();
        pauses = clock->pauseCount(25);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.hue, 12);
    // A hundred attempts, 25 ms apart.
    EXPECT_GE(pauses, 99u);
}

TEST_F(CommandTest, HelpOpensTheFixedHelpFileAtItsContents) {
    recordLibraryPath();
    const auto folder = root() / "drive_c" / "Program Files" / "Orvo" / "Camera Utility";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Lumiset.hlp") << "Vistrel help contents";
    CCameraDlg dialog;
    std::string shown;
    whileModal([this] { answerBox(); });
    runDialog(dialog, [&] {
        click(dialog, IDC_HELP_BUTTON);
        HWND viewer = FindWindowA(nullptr, "Lumiset.hlp - Help");
        shown = viewer != nullptr ? itemText(*CWnd::FromHandle(viewer), 1) : "";
        WinHelpA(nullptr, nullptr, HELP_QUIT, 0);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(shown, "Vistrel help contents");
}

} // namespace
} // namespace dialogtest
