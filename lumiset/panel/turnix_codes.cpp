#include "panel/turnix_codes.h"

#include <array>
#include <span>

#include "resources/resource_ids.h"

namespace {

// The dialog's OK and Cancel buttons carry the standard command ids.
constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;
constexpr int kNone = 0;

// One step of a radio walk: when `from` answers, the selection moves to `to` with `value`.
struct Step {
    int from;
    int to;
    int value;
};

// The walks stop at the ends of each line; exposure skips its manual button.
constexpr std::array<Step, 2> kExposureUp{
    {{IDC_EXP_AUTO, IDC_EXP_100, 1}, {IDC_EXP_100, IDC_EXP_HOLD, 3}}};
constexpr std::array<Step, 2> kExposureDown{
    {{IDC_EXP_HOLD, IDC_EXP_100, 1}, {IDC_EXP_100, IDC_EXP_AUTO, 0}}};
constexpr std::array<Step, 3> kWhiteBalanceUp{{{IDC_WB_AUTO, IDC_WB_INDOOR, 1},
                                               {IDC_WB_INDOOR, IDC_WB_OUTDOOR, 2},
                                               {IDC_WB_OUTDOOR, IDC_WB_HOLD, 3}}};
constexpr std::array<Step, 3> kWhiteBalanceDown{{{IDC_WB_HOLD, IDC_WB_OUTDOOR, 2},
                                                 {IDC_WB_OUTDOOR, IDC_WB_INDOOR, 1},
                                                 {IDC_WB_INDOOR, IDC_WB_AUTO, 0}}};
constexpr std::array<Step, 2> kPictureModeUp{
    {{IDC_PM_INTERPOLATED, IDC_PM_FIELD, 0}, {IDC_PM_FRAME, IDC_PM_INTERPOLATED, 3}}};
constexpr std::array<Step, 2> kPictureModeDown{
    {{IDC_PM_FIELD, IDC_PM_INTERPOLATED, 3}, {IDC_PM_INTERPOLATED, IDC_PM_FRAME, 2}}};

// The slider of an item of the Image page, or kNone.
int sliderOf(int item) {
    switch (item) {
    case 0:
        return IDC_SLIDER_BRIGHTNESS;
    case 11:
        return IDC_SLIDER_CONTRAST;
    case 10:
        return IDC_SLIDER_HUE;
    case 9:
        return IDC_SLIDER_COLOR;
    case 8:
        return IDC_SLIDER_SHARPNESS;
    default:
        return kNone;
    }
}

// The button that shows a setting's value, or kNone for a value the wheel never focuses.
int buttonOf(TurnixGroup group, int value) {
    switch (group) {
    case TurnixGroup::Exposure: {
        constexpr std::array<int, 4> buttons{IDC_EXP_AUTO, IDC_EXP_100, kNone, IDC_EXP_HOLD};
        return value >= 0 && value < 4 ? buttons[static_cast<std::size_t>(value)] : kNone;
    }
    case TurnixGroup::WhiteBalance: {
        constexpr std::array<int, 4> buttons{IDC_WB_AUTO, IDC_WB_INDOOR, IDC_WB_OUTDOOR,
                                             IDC_WB_HOLD};
        return value >= 0 && value < 4 ? buttons[static_cast<std::size_t>(value)] : kNone;
    }
    case TurnixGroup::PictureMode: {
        constexpr std::array<int, 4> buttons{IDC_PM_FIELD, kNone, IDC_PM_FRAME,
                                             IDC_PM_INTERPOLATED};
        return value >= 0 && value < 4 ? buttons[static_cast<std::size_t>(value)] : kNone;
    }
    }
    return kNone;
}

// The name shown in the hint of an adjustable item (0 and 5 to 11).
unsigned hintOf(int item) {
    constexpr std::array<unsigned, kTurnixItemCount> names{IDS_ITEM_BRIGHTNESS,
                                                           0,
                                                           0,
                                                           0,
                                                           0,
                                                           IDS_ITEM_SHUTTER_SPEED,
                                                           IDS_ITEM_WHITE_BALANCE,
                                                           IDS_ITEM_FIELD_FRAME,
                                                           IDS_ITEM_SHARPNESS,
                                                           IDS_ITEM_COLOR,
                                                           IDS_ITEM_HUE,
                                                           IDS_ITEM_CONTRAST};
    return names[static_cast<std::size_t>(item)];
}

// Items 5, 6 and 7 of the Mode page, or nothing.
bool groupOf(int item, TurnixGroup& group) {
    switch (item) {
    case 5:
        group = TurnixGroup::Exposure;
        return true;
    case 6:
        group = TurnixGroup::WhiteBalance;
        return true;
    case 7:
        group = TurnixGroup::PictureMode;
        return true;
    default:
        return false;
    }
}

std::span<const Step> walkOf(TurnixGroup group, bool up) {
    switch (group) {
    case TurnixGroup::Exposure:
        return up ? std::span<const Step>(kExposureUp) : std::span<const Step>(kExposureDown);
    case TurnixGroup::WhiteBalance:
        return up ? std::span<const Step>(kWhiteBalanceUp)
                  : std::span<const Step>(kWhiteBalanceDown);
    case TurnixGroup::PictureMode:
        return up ? std::span<const Step>(kPictureModeUp) : std::span<const Step>(kPictureModeDown);
    }
    return {};
}

// The first button of the walk that answers decides; none answering leaves the group as it is.
void walk(CTurnixPanel& panel, TurnixGroup group, bool up) {
    for (const Step& step : walkOf(group, up)) {
        if (panel.ButtonAnswers(step.from)) {
            panel.SetButtonSelected(step.to, true);
            panel.FocusControl(step.to);
            panel.SetButtonSelected(step.from, false);
            panel.StoreMode(group, step.value);
            return;
        }
    }
}

// Codes 1 and 2: sliders move by the data, radio groups walk one step.
void adjust(CTurnixPanel& panel, int item, std::uint32_t data, bool up) {
    if (const int slider = sliderOf(item); slider != kNone) {
        // 32-bit arithmetic as the message carries it: a huge step wraps instead of overflowing,
        // and the slider keeps the result within its range.
        const auto current = static_cast<std::uint32_t>(panel.SliderPosition(slider));
        const std::uint32_t moved = up ? current + data : current - data;
        panel.SetSliderPosition(slider, static_cast<std::int32_t>(moved));
        return;
    }
    if (TurnixGroup group; groupOf(item, group)) {
        walk(panel, group, up);
    }
}

void runButtonListChoice(CTurnixPanel& panel, std::uint32_t choice) {
    switch (choice) {
    case 0:
        panel.RunCommand(TurnixCommand::Ok);
        break;
    case 1:
        panel.RunCommand(TurnixCommand::Default);
        break;
    case 2:
        panel.RunCommand(TurnixCommand::Cancel);
        break;
    case 3:
        panel.RunCommand(TurnixCommand::Help);
        break;
    default:
        break;
    }
}

// Code 0x100 on the item list: commands run at once, the adjustable items show their hint.
void press(CTurnixPanel& panel, int& focusItem, std::uint32_t data) {
    const std::uint32_t item = data & 0xFFFF;
    if (item >= static_cast<std::uint32_t>(kTurnixItemCount)) {
        return; // no such item: keep the one the wheel is on
    }
    focusItem = static_cast<int>(item);
    if (data >= static_cast<std::uint32_t>(kTurnixItemCount)) {
        return;
    }
    switch (data) {
    case 1:
        panel.RunCommand(TurnixCommand::Help);
        break;
    case 2:
        panel.RunCommand(TurnixCommand::Cancel);
        break;
    case 3:
        panel.RunCommand(TurnixCommand::Default);
        break;
    case 4:
        panel.RunCommand(TurnixCommand::Ok);
        break;
    default:
        panel.ShowItemHint(hintOf(static_cast<int>(data)));
        break;
    }
}

// Code 0x200: the keyboard focus and the tab page follow the wheel.
void follow(CTurnixPanel& panel, int& focusItem, std::uint32_t data) {
    const std::uint32_t item = data & 0xFFFF;
    if (item >= static_cast<std::uint32_t>(kTurnixItemCount)) {
        return; // no such item: keep the one the wheel is on
    }
    focusItem = static_cast<int>(item);
    if (const int slider = sliderOf(focusItem); slider != kNone) {
        panel.FocusControl(slider);
        panel.ShowPage(0);
        return;
    }
    if (TurnixGroup group; groupOf(focusItem, group)) {
        if (const int button = buttonOf(group, panel.ReadMode(group)); button != kNone) {
            panel.FocusControl(button);
        }
        panel.ShowPage(1);
        return;
    }
    constexpr std::array<int, 5> commandButtons{kNone, IDC_HELP_BUTTON, kCancelButton, IDC_DEFAULT,
                                                kOkButton};
    panel.FocusControl(commandButtons[item]);
}

} // namespace

void RunTurnixCode(CTurnixPanel& panel, int& focusItem, std::uint32_t code, std::uint32_t data) {
    switch (code) {
    case kTurnixCodeUp:
    case kTurnixCodeDown:
        adjust(panel, focusItem, data, code == kTurnixCodeUp);
        break;
    case kTurnixCodeReselect:
        panel.SelectItem(focusItem);
        break;
    case kTurnixCodePress:
        if (data & kTurnixButtonListBit) {
            runButtonListChoice(panel, data & 0xFFFF);
        } else {
            press(panel, focusItem, data);
        }
        break;
    case kTurnixCodeMove:
        if (!(data & kTurnixButtonListBit)) {
            follow(panel, focusItem, data);
        }
        break;
    default:
        break;
    }
}
