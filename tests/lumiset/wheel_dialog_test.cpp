// The dialog worked from the thumb wheel: its connection's life, the answers to the wheel's
// messages, and what each code does to the panel and the camera.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "platform/session.h"
#include "resources/resource_ids.h"
#include "shell/registered_messages.h"
#include "wheel_fixture.h"

namespace wheeltest {
namespace {

using dialogtest::RegisterWrite;

// Counts the commands that end the dialog, which the wheel runs like the buttons do.
class ObservedDialog : public CCameraDlg {
  public:
    // Each counter is raised before the base handler ends the dialog, so it still counts a command
    // that closes the window.
    int oks = 0;
    int cancels = 0;
    // The press test uses this to call EndDialog itself only when no wheel command has already
    // closed the dialog.
    bool ended() const { return oks + cancels > 0; }

  protected:
    void OnOK() override {
        ++oks;
        CCameraDlg::OnOK();
    }
    void OnCancel() override {
        ++cancels;
        CCameraDlg::OnCancel();
    }
};

// Result the tests pass to EndDialog themselves; it differs from IDOK and IDCANCEL, so a runDialog
// result of 77 shows that no wheel code ended the dialog.
constexpr int kLeftOpen = 77;

using DialogWheelTest = WheelTest;

// The calls are checked in order. Opening the dialog opens the connection with the dialog's
// window, then hands over the 12-item list starting at item 0 and the 4-entry button list. Ending
// it moves the wheel to its launch state and closes it, with 0x5A, the connection the recorded
// state answers an open with.
TEST_F(DialogWheelTest, TheConnectionOpensForTheDialogShowsTheListsAndClosesAtTheEnd) {
    installCamera();
    installWheel();
    CCameraDlg dialog;
    HWND window = nullptr;
    std::vector<std::string> atStart;
    runDialog(dialog, [&] {
        pump();
        window = dialog.m_hWnd;
        // Taken before EndDialog, so this holds only the calls made while the dialog opened.
        atStart = wheel().names();
        dialog.EndDialog(IDCANCEL);
    });
    ASSERT_GE(atStart.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(atStart.begin(), atStart.begin() + 3),
              (std::vector<std::string>{"OtOpenTurnix", "OtChangeStatusWindow",
                                        "OtChangeStatusWindowOnShift"}));
    const auto& calls = wheel().calls;
    EXPECT_EQ(calls[0].window, window);
    // 0x10000 is the hint mode; the library tests compare the same call with kTurnixModeHint.
    EXPECT_EQ(calls[0].mode, 0x10000u);
    EXPECT_EQ(calls[0].hint, (faketurnix::HintSeen{{"", "", "", "", ""}, 0, 0}));
    ASSERT_TRUE(calls[1].list);
    EXPECT_EQ(calls[1].list->current, 0u);
    EXPECT_EQ(calls[1].list->count, 12u);
    ASSERT_TRUE(calls[2].list);
    EXPECT_EQ(calls[2].list->count, 4u);
    const std::vector<std::string> names = wheel().names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"OtMoveToLaunchState", "OtCloseTurnix"}));
    EXPECT_EQ(calls.back().connection, 0x5Au);
}

// Without a connection every message is answered with 0 and nothing moves.
TEST_F(DialogWheelTest, EveryMessageIsAnsweredZeroWithoutAConnection) {
    // There are two ways to have no connection: the library path is never recorded, or the library
    // is there but refuses the open by answering 0.
    const struct {
        const char* name;
        bool library;
        DWORD connection;
    } setups[] = {{"without the library", false, 0}, {"with a refused connection", true, 0}};
    const struct {
        DWORD code;
        DWORD data;
    } messages[] = {{1, 5}, {2, 5}, {3, 0}, {0x100, 9}, {0x100, 0x10002}, {0x200, 6}, {0x55, 0}};
    for (const auto& setup : setups) {
        installCamera();
        if (setup.library) {
            installWheel();
            wheel().connection = setup.connection;
        }
        CCameraDlg dialog;
        // Before the window exists the connection cannot be open either.
        EXPECT_EQ(dialog.OnTurnix(0x200, 6), 0) << setup.name;
        std::vector<LRESULT> answers;
        int item = -1;
        int shownPage = -1;
        int brightness = -1;
        runDialog(dialog, [&] {
            pump();
            for (const auto& message : messages) {
                answers.push_back(send(dialog, message.code, message.data));
                pump();
            }
            item = dialog.turnixItem();
            shownPage = page(dialog);
            brightness = sliderPosition(dialog, IDC_SLIDER_BRIGHTNESS);
            dialog.EndDialog(kLeftOpen);
        });
        EXPECT_EQ(answers, std::vector<LRESULT>(std::size(messages), 0)) << setup.name;
        // The item, the page and the brightness slider keep their opening values, so no message
        // moved anything.
        EXPECT_EQ(item, 0) << setup.name;
        EXPECT_EQ(shownPage, 0) << setup.name;
        EXPECT_EQ(brightness, dialog.openSettings().brightness) << setup.name;
    }
}

TEST_F(DialogWheelTest, UnknownCodesAreAnsweredOneAndChangeNothing) {
    installCamera();
    installWheel();
    CCameraDlg dialog;
    std::vector<LRESULT> answers;
    std::vector<RegisterWrite> writes;
    // Starts at 1 so that, if the lambda never runs, the check for zero calls fails.
    std::size_t wheelCalls = 1;
    int item = -1;
    int focus = 0;
    runDialog(dialog, [&] {
        pump();
        // Puts the wheel on the hue item (10), then clears the records, so only what the unknown
        // codes do is checked.
        send(dialog, 0x200, 10);
        wheel().calls.clear();
        dialogtest::DialogTest::clearRequests();
        // Codes just beside the known ones (0, 4, 0xFF, 0x101, 0x300), the 0x100 code with bit 16
        // set, and the largest word; each is unknown and must be answered 1.
        for (DWORD code : {0u, 4u, 0xFFu, 0x101u, 0x300u, 0x10100u, 0xFFFFFFFFu}) {
            answers.push_back(send(dialog, code, 3));
        }
        pump();
        writes = registerWrites();
        wheelCalls = wheel().calls.size();
        item = dialog.turnixItem();
        focus = focusId();
        dialog.EndDialog(kLeftOpen);
    });
    EXPECT_EQ(answers, std::vector<LRESULT>(7, 1));
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(wheelCalls, 0u);
    EXPECT_EQ(item, 10);
    // The focus stays on the hue slider that item 10 gave it.
    EXPECT_EQ(focus, IDC_SLIDER_HUE);
}

// Codes 1 and 2 on the Image page move the item's slider by the data; the slider keeps its
// range, and its next paint shows and applies the value once.
struct SliderCase {
    // The wheel's item number, the slider and its text box, and the register expected to be
    // written.
    int item;
    int slider;
    int box;
    int reg; // 0: no camera write expected
    int start;
    DWORD code;
    DWORD data;
    int end;
};

class SliderWheelTest : public WheelTest, public ::testing::WithParamInterface<SliderCase> {};

// The slider is set to the start value, then the wheel is moved to the item, then the records are
// cleared, so the only register write counted is the one the code causes.
TEST_P(SliderWheelTest, MovesTheSliderAndAppliesItAtThePaint) {
    const SliderCase c = GetParam();
    installCamera();
    installWheel();
    CCameraDlg dialog;
    int position = -1;
    std::string box;
    std::vector<RegisterWrite> writes;
    LRESULT answer = 0;
    runDialog(dialog, [&] {
        pump();
        // The start position is set directly on the control, without the wheel.
        dialog.GetDlgItem(c.slider)->SendMessage(TBM_SETPOS, TRUE, c.start);
        send(dialog, 0x200, static_cast<DWORD>(c.item));
        // Pumping here lets the item move and its paint finish before the records are cleared.
        pump();
        clearRequests();
        answer = send(dialog, c.code, c.data);
        pump();
        position = sliderPosition(dialog, c.slider);
        box = itemText(dialog, c.box);
        writes = registerWrites();
        dialog.EndDialog(kLeftOpen);
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(position, c.end);
    EXPECT_EQ(box, std::to_string(c.end));
    // A write is expected only when reg is not negative and the value changed; the Default-button
    // case uses -1.
    if (c.reg >= 0 && c.end != c.start) {
        EXPECT_EQ(writes, (std::vector<RegisterWrite>{{c.reg, c.end}}));
    } else {
        EXPECT_TRUE(writes.empty());
    }
}

// Worked cases: hue 40 + 3 gives 43; brightness 62 + 5 stops at 63, the top of its range; contrast
// 10 - 4 gives 6; sharpness 3 - 10 stops at 0; color 20 with data 0xFFFFFFFE, which is -2 as a
// signed word, gives 18.
INSTANTIATE_TEST_SUITE_P(
    Codes, SliderWheelTest,
    ::testing::Values(SliderCase{10, IDC_SLIDER_HUE, IDC_BOX_HUE, 2, 40, 1, 3, 43},
                      SliderCase{0, IDC_SLIDER_BRIGHTNESS, IDC_BOX_BRIGHTNESS, 0, 62, 1, 5, 63},
                      SliderCase{11, IDC_SLIDER_CONTRAST, IDC_BOX_CONTRAST, 1, 10, 2, 4, 6},
                      SliderCase{8, IDC_SLIDER_SHARPNESS, IDC_BOX_SHARPNESS, 4, 3, 2, 10, 0},
                      // The data is a 32-bit word: this step is two down.
                      SliderCase{9, IDC_SLIDER_COLOR, IDC_BOX_COLOR, 3, 20, 1, 0xFFFFFFFE, 18},
                      // The focus item decides: on the Default button nothing moves.
                      SliderCase{3, IDC_SLIDER_BRIGHTNESS, IDC_BOX_BRIGHTNESS, -1, 30, 1, 5, 30}));

// Codes 1 and 2 on the Mode page walk the item's radio group one button along its line.
struct WalkCase {
    const char* name;
    // The wheel item, the button checked at the start, the code sent, how many times it is sent
    // and the one button expected checked at the end.
    int item;
    int start;
    DWORD code;
    int steps;
    int end;
    std::vector<int> values; // written to the camera, in order
    int shift;               // of the group's field in the mode register
};

class WalkWheelTest : public WheelTest, public ::testing::WithParamInterface<WalkCase> {};

// Item 5 is the exposure group, 6 white balance, and any other item the picture-mode group.
std::vector<int> groupOf(int item) {
    switch (item) {
    case 5:
        return {IDC_EXP_AUTO, IDC_EXP_100, IDC_EXP_MANUAL, IDC_EXP_HOLD};
    case 6:
        return {IDC_WB_AUTO, IDC_WB_INDOOR, IDC_WB_OUTDOOR, IDC_WB_HOLD};
    default:
        return {IDC_PM_FIELD, IDC_PM_FRAME, IDC_PM_INTERPOLATED};
    }
}

// Reads the settings field that belongs to the same item that groupOf uses.
BYTE fieldOf(const CameraSettings& settings, int item) {
    return item == 5 ? settings.exposure : item == 6 ? settings.whiteBalance : settings.pictureMode;
}

TEST_P(WalkWheelTest, WalksTheGroupStoringEachStepAndStopsAtTheEnd) {
    const WalkCase& c = GetParam();
    installCamera();
    installWheel();
    CCameraDlg dialog;
    std::vector<int> checked;
    int focus = 0;
    std::vector<int> values;
    int field = -1;
    int before = -1;
    runDialog(dialog, [&] {
        pump();
        send(dialog, 0x200, static_cast<DWORD>(c.item));
        for (int id : groupOf(c.item)) {
            // Exactly one button of the group is checked, the start button, so the walk begins
            // from a known place.
            CheckDlgButton(dialog.m_hWnd, id, id == c.start ? BST_CHECKED : BST_UNCHECKED);
        }
        // The walk starts from the focused button, so the focus is set to the start button as
        // well.
        dialog.GetDlgItem(c.start)->SetFocus();
        before = fieldOf(dialog.currentSettings(), c.item);
        clearRequests();
        for (int i = 0; i < c.steps; ++i) {
            // Each step is sent with data 1.
            send(dialog, c.code, 1);
        }
        pump();
        for (int id : groupOf(c.item)) {
            if (IsDlgButtonChecked(dialog.m_hWnd, id) == BST_CHECKED) {
                checked.push_back(id);
            }
        }
        focus = focusId();
        for (const RegisterWrite& write : registerWrites()) {
            EXPECT_EQ(write.reg, glimmercam::kRegMode);
            // Every write must go to the mode register; this keeps only the group's 2-bit field.
            values.push_back((write.value >> c.shift) & 3);
        }
        field = fieldOf(dialog.currentSettings(), c.item);
        dialog.EndDialog(kLeftOpen);
    });
    EXPECT_EQ(checked, std::vector<int>{c.end});
    EXPECT_EQ(focus, c.end);
    EXPECT_EQ(values, c.values);
    // When nothing was written, the stored field keeps the value it had before the steps.
    EXPECT_EQ(field, c.values.empty() ? before : c.values.back());
    EXPECT_EQ(dialog.turnixItem(), c.item);
}

// White balance up from indoor (1) for 3 steps writes 2 and then 3; the third step, at hold,
// writes nothing, so the walk stops at the end and does not wrap. Exposure up from auto writes 1
// and then 3, skipping manual (2), and from manual one step moves nothing. Picture mode up from
// frame (2) writes 3 and then 0, ending on field.
INSTANTIATE_TEST_SUITE_P(
    Codes, WalkWheelTest,
    ::testing::Values(
        WalkCase{"WhiteBalanceUpFromIndoor", 6, IDC_WB_INDOOR, 1, 3, IDC_WB_HOLD, {2, 3}, 0},
        WalkCase{"WhiteBalanceUpFromAuto", 6, IDC_WB_AUTO, 1, 1, IDC_WB_INDOOR, {1}, 0},
        WalkCase{"WhiteBalanceDownToAuto", 6, IDC_WB_HOLD, 2, 4, IDC_WB_AUTO, {2, 1, 0}, 0},
        WalkCase{"ExposureUpToHold", 5, IDC_EXP_AUTO, 1, 3, IDC_EXP_HOLD, {1, 3}, 2},
        WalkCase{"ExposureDownToAuto", 5, IDC_EXP_HOLD, 2, 3, IDC_EXP_AUTO, {1, 0}, 2},
        WalkCase{"ExposureManualStays", 5, IDC_EXP_MANUAL, 1, 1, IDC_EXP_MANUAL, {}, 2},
        WalkCase{"PictureModeUpToField", 7, IDC_PM_FRAME, 1, 3, IDC_PM_FIELD, {3, 0}, 4},
        WalkCase{"PictureModeDownToFrame", 7, IDC_PM_FIELD, 2, 3, IDC_PM_FRAME, {3, 2}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Code 0x200: the focus and the page follow the item the wheel is on, without telling the
// status window. Each case starts on the hue slider (item 10, page 0).
struct MoveCase {
    const char* name;
    // The data word sent with code 0x200.
    DWORD data;
    int mode; // the camera's mode register
    int item;
    int focus; // kNoGroupButton: the value has no button to focus
    int page;
};

// The hue slider keeps the focus while its page is hidden; where the window system then moves
// it is its own business, so such a case checks only that no button of the group got it.
constexpr int kNoGroupButton = 0;

class MoveWheelTest : public WheelTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveWheelTest, FocusAndPageFollowTheWheel) {
    const MoveCase& c = GetParam();
    installCamera();
    installWheel();
    CCameraDlg dialog;
    int focus = 0;
    int shownPage = -1;
    bool pageShown = false;
    std::size_t wheelCalls = 1;
    runDialog(dialog, [&] {
        pump();
        send(dialog, 0x200, 10);
        // The camera's mode register decides which button of a radio group takes the focus.
        glimmercam::test::setRegister(glimmercam::kRegMode, static_cast<std::uint8_t>(c.mode));
        // Cleared after the move to hue, so the check shows that the move under test makes no call
        // to the library.
        wheel().calls.clear();
        send(dialog, 0x200, c.data);
        pump();
        focus = focusId();
        shownPage = page(dialog);
        // A control from the expected page must be visible: the brightness slider for page 0, the
        // auto white-balance button for page 1.
        pageShown = visible(dialog, c.page == 0 ? IDC_SLIDER_BRIGHTNESS : IDC_WB_AUTO);
        wheelCalls = wheel().calls.size();
        dialog.EndDialog(kLeftOpen);
    });
    EXPECT_EQ(shownPage, c.page);
    EXPECT_TRUE(pageShown);
    // In these cases only the absence of a group button is checked; the test returns before the
    // item and the call count are checked.
    if (c.focus == kNoGroupButton) {
        const std::vector<int> group = groupOf(c.item);
        EXPECT_EQ(std::find(group.begin(), group.end(), focus), group.end()) << focus;
        return;
    }
    EXPECT_EQ(dialog.turnixItem(), c.item);
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(wheelCalls, 0u);
}

// Mode register: white balance in bits 0-1, exposure in 2-3, picture mode in 4-5.
constexpr int mode(int whiteBalance, int exposure, int pictureMode) {
    // For example, mode(2, 0, 3) is 2 | 0 | 48 = 50.
    return whiteBalance | exposure << 2 | pictureMode << 4;
}

// Items 0 to 4 and 8 to 11 are on page 0, items 5 to 7 on page 1. 0x10005 has bit 16 set and 12
// lies past the list, so both leave the wheel on item 10. 0x20008 has bit 17 set but bit 16 clear,
// so it still moves to item 8.
INSTANTIATE_TEST_SUITE_P(
    Codes, MoveWheelTest,
    ::testing::Values(
        MoveCase{"Brightness", 0, mode(0, 0, 3), 0, IDC_SLIDER_BRIGHTNESS, 0},
        MoveCase{"Contrast", 11, mode(0, 0, 3), 11, IDC_SLIDER_CONTRAST, 0},
        MoveCase{"Color", 9, mode(0, 0, 3), 9, IDC_SLIDER_COLOR, 0},
        MoveCase{"Sharpness", 8, mode(0, 0, 3), 8, IDC_SLIDER_SHARPNESS, 0},
        MoveCase{"PictureModeInterpolated", 7, mode(0, 0, 3), 7, IDC_PM_INTERPOLATED, 1},
        MoveCase{"PictureModeField", 7, mode(0, 0, 0), 7, IDC_PM_FIELD, 1},
        MoveCase{"PictureModeFrame", 7, mode(0, 0, 2), 7, IDC_PM_FRAME, 1},
        MoveCase{"PictureModeWithoutButton", 7, mode(0, 0, 1), 7, kNoGroupButton, 1},
        MoveCase{"WhiteBalanceAuto", 6, mode(0, 0, 3), 6, IDC_WB_AUTO, 1},
        MoveCase{"WhiteBalanceIndoor", 6, mode(1, 0, 3), 6, IDC_WB_INDOOR, 1},
        MoveCase{"WhiteBalanceOutdoor", 6, mode(2, 0, 3), 6, IDC_WB_OUTDOOR, 1},
        MoveCase{"WhiteBalanceHold", 6, mode(3, 0, 3), 6, IDC_WB_HOLD, 1},
        MoveCase{"ExposureAuto", 5, mode(0, 0, 3), 5, IDC_EXP_AUTO, 1},
        MoveCase{"Exposure100", 5, mode(0, 1, 3), 5, IDC_EXP_100, 1},
        MoveCase{"ExposureHold", 5, mode(0, 3, 3), 5, IDC_EXP_HOLD, 1},
        MoveCase{"ExposureManualFocusesNothing", 5, mode(0, 2, 3), 5, kNoGroupButton, 1},
        MoveCase{"Ok", 4, mode(0, 0, 3), 4, IDOK, 0},
        MoveCase{"Default", 3, mode(0, 0, 3), 3, IDC_DEFAULT, 0},
        MoveCase{"Cancel", 2, mode(0, 0, 3), 2, IDCANCEL, 0},
        MoveCase{"Help", 1, mode(0, 0, 3), 1, IDC_HELP_BUTTON, 0},
        MoveCase{"FromTheButtonListNothing", 0x10005, mode(0, 0, 3), 10, IDC_SLIDER_HUE, 0},
        MoveCase{"BeyondTheListNothing", 12, mode(0, 0, 3), 10, IDC_SLIDER_HUE, 0},
        MoveCase{"HighBitsBesideBit16Ignored", 0x20008, mode(0, 0, 3), 8, IDC_SLIDER_SHARPNESS, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Item 6 is on page 1, so the hue slider on page 0 is hidden and the picture-mode buttons are
// shown.
TEST_F(DialogWheelTest, ThePageTheItemLeavesIsHiddenAndTheOtherShown) {
    installCamera();
    installWheel();
    CCameraDlg dialog;
    bool slidersShown = true;
    bool radiosShown = false;
    runDialog(dialog, [&] {
        pump();
        send(dialog, 0x200, 6);
        pump();
        slidersShown = visible(dialog, IDC_SLIDER_HUE);
        radiosShown = visible(dialog, IDC_PM_FIELD);
        dialog.EndDialog(kLeftOpen);
    });
    EXPECT_FALSE(slidersShown);
    EXPECT_TRUE(radiosShown);
}

// Code 0x100: a choice on the item list or the button list. Each case starts on item 10.
enum class Outcome { Nothing, Ok, Cancel, Default, Help, Hint };

struct PressCase {
    const char* name;
    DWORD data;
    int item;
    Outcome outcome;
    const char* hint;
};

class PressWheelTest : public WheelTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressWheelTest, RunsTheChosenCommandOrShowsTheItemsHint) {
    const PressCase& c = GetParam();
    installCamera();
    installWheel();
    // A stored contrast of 5 lets the test see Default, which puts another value in its place.
    storeDriverParameter("Contrast", 5);
    const auto folder = root() / "drive_c" / "Program Files" / "Orvo" / "Camera Utility";
    std::filesystem::create_directories(folder);
    // A help file is created so WinHelp has something to open; its window is then found by its
    // title.
    std::ofstream(folder / "Lumiset.hlp") << "Vistrel help contents";
    ObservedDialog dialog;
    int item = -1;
    bool help = false;
    int contrast = -1;
    std::vector<faketurnix::Call> calls;
    const INT_PTR result = runDialog(dialog, [&] {
        pump();
        send(dialog, 0x200, 10);
        wheel().calls.clear();
        send(dialog, 0x100, c.data);
        pump();
        item = dialog.turnixItem();
        calls = wheel().calls;
        help = FindWindowA(nullptr, "Lumiset.hlp - Help") != nullptr;
        // Closes the help window so it does not outlive the test.
        WinHelpA(nullptr, nullptr, HELP_QUIT, 0);
        contrast = dialog.currentSettings().contrast;
        if (!dialog.ended()) {
            dialog.EndDialog(kLeftOpen);
        }
    });
    EXPECT_EQ(item, c.item);
    // Only OK and Cancel end the dialog with their own ids; every other outcome leaves the test's
    // kLeftOpen.
    EXPECT_EQ(result, c.outcome == Outcome::Ok       ? IDOK
                      : c.outcome == Outcome::Cancel ? IDCANCEL
                                                     : kLeftOpen);
    EXPECT_EQ(help, c.outcome == Outcome::Help);
    // Default reads the camera's factory contrast back over the stored 5.
    EXPECT_EQ(contrast != 5, c.outcome == Outcome::Default);
    if (c.outcome == Outcome::Hint) {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "OtChangeStatusWindow");
        EXPECT_EQ(calls[0].mode, 0x10000u);
        ASSERT_TRUE(calls[0].hint);
        EXPECT_EQ(calls[0].hint->texts[0], c.hint);
    } else {
        EXPECT_TRUE(calls.empty());
    }
}

// Button-list presses (bit 16 set) run OK, Default, Cancel and Help by index and leave the item at
// 10; index 4 does nothing. On the item list, items 1 to 4 run their command and the other items
// show the item's hint. Item 12 does nothing, and 0x20005 moves the item to 5 without a hint.
INSTANTIATE_TEST_SUITE_P(
    Codes, PressWheelTest,
    ::testing::Values(PressCase{"ButtonListOk", 0x10000, 10, Outcome::Ok, ""},
                      PressCase{"ButtonListDefault", 0x10001, 10, Outcome::Default, ""},
                      PressCase{"ButtonListCancel", 0x10002, 10, Outcome::Cancel, ""},
                      PressCase{"ButtonListHelp", 0x10003, 10, Outcome::Help, ""},
                      PressCase{"ButtonListBeyond", 0x10004, 10, Outcome::Nothing, ""},
                      PressCase{"Brightness", 0, 0, Outcome::Hint, "Brightness"},
                      PressCase{"Help", 1, 1, Outcome::Help, ""},
                      PressCase{"Cancel", 2, 2, Outcome::Cancel, ""},
                      PressCase{"Default", 3, 3, Outcome::Default, ""},
                      PressCase{"Ok", 4, 4, Outcome::Ok, ""},
                      PressCase{"ShutterSpeed", 5, 5, Outcome::Hint, "ShutterSpeed"},
                      PressCase{"WhiteBalance", 6, 6, Outcome::Hint, "WhiteBalance"},
                      PressCase{"FieldFrame", 7, 7, Outcome::Hint, "Field/Frame"},
                      PressCase{"Sharpness", 8, 8, Outcome::Hint, "Sharpness"},
                      PressCase{"Color", 9, 9, Outcome::Hint, "Color"},
                      PressCase{"Hue", 10, 10, Outcome::Hint, "Hue"},
                      PressCase{"Contrast", 11, 11, Outcome::Hint, "Contrast"},
                      PressCase{"BeyondTheList", 12, 10, Outcome::Nothing, ""},
                      PressCase{"HighBitsBesideBit16", 0x20005, 5, Outcome::Nothing, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Pressing item 9 shows the Color hint. The first code 3 hands the whole list back in list mode
// (0x100) with 9 as its current item; the second code 3 only moves the current item to 9.
TEST_F(DialogWheelTest, CodeThreeHandsTheWholeListBackAfterAHintThenMovesItsItem) {
    installCamera();
    installWheel();
    CCameraDlg dialog;
    std::vector<faketurnix::Call> calls;
    runDialog(dialog, [&] {
        pump();
        send(dialog, 0x100, 9);
        send(dialog, 3, 0);
        send(dialog, 3, 0);
        calls = wheel().calls;
        dialog.EndDialog(kLeftOpen);
    });
    ASSERT_GE(calls.size(), 3u);
    const std::vector<faketurnix::Call> last(calls.end() - 3, calls.end());
    EXPECT_EQ(last[0].name, "OtChangeStatusWindow");
    EXPECT_EQ(last[0].hint->texts[0], "Color");
    EXPECT_EQ(last[1].name, "OtChangeStatusWindow");
    ASSERT_TRUE(last[1].list);
    EXPECT_EQ(last[1].mode, 0x100u);
    EXPECT_EQ(last[1].list->current, 9u);
    EXPECT_EQ(last[2].name, "OtChangeListViewDefaultItem");
    EXPECT_EQ(last[2].item, 9u);
}

// Sets white balance to outdoor (2) and moves to item 6, then sends a suspend query and a resume.
// Afterwards the item, the focus on the outdoor button, page 1 and the wheel's current item must
// all match what they were before.
TEST_F(DialogWheelTest, AResumePutsTheWheelsItemFocusAndPageBack) {
    installCamera();
    installWheel();
    CCameraDlg dialog;
    int item = -1;
    int focus = 0;
    int shownPage = -1;
    const faketurnix::Call* lastSelect = nullptr;
    DWORD selected = 0;
    runDialog(dialog, [&] {
        pump();
        glimmercam::test::setRegister(glimmercam::kRegMode,
                                      static_cast<std::uint8_t>(mode(2, 0, 3)));
        send(dialog, 0x200, 6);
        platform::session::powerBroadcast(PBT_APMQUERYSUSPEND);
        platform::session::powerBroadcast(PBT_APMRESUMESUSPEND);
        pump();
        item = dialog.turnixItem();
        focus = focusId();
        shownPage = page(dialog);
        lastSelect = wheel().last("OtChangeListViewDefaultItem");
        // 99 is used when no such call was recorded, so the check against 6 fails.
        selected = lastSelect != nullptr ? lastSelect->item : 99;
        dialog.EndDialog(kLeftOpen);
    });
    EXPECT_EQ(item, 6);
    EXPECT_EQ(focus, IDC_WB_OUTDOOR);
    EXPECT_EQ(shownPage, 1);
    EXPECT_EQ(selected, 6u);
}

} // namespace
} // namespace wheeltest
