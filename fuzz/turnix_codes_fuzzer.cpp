// Sends the panel's thumb-wheel code tables random sequences of codes and data, on a model of
// the panel that behaves as the dialog does (sliders hold their range, focus reports move the
// wheel's item, a page switch pulls the item into the page), and checks that the wheel's item
// always names one of the twelve items and that nothing is asked of a control that does not
// exist. The whole dialog needs the platform library, which this tree does not build; its
// message handler only forwards to these tables.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "panel/turnix_codes.h"
#include "resources/resource_ids.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

constexpr std::array<int, 5> kSliders{IDC_SLIDER_BRIGHTNESS, IDC_SLIDER_CONTRAST, IDC_SLIDER_HUE,
                                      IDC_SLIDER_COLOR, IDC_SLIDER_SHARPNESS};
constexpr std::array<int, 5> kSliderItems{0, 11, 10, 9, 8};
// The radio buttons by group; 1052 (manual exposure) has no focus report.
constexpr std::array<int, 4> kExposure{IDC_EXP_AUTO, IDC_EXP_100, IDC_EXP_MANUAL, IDC_EXP_HOLD};
constexpr std::array<int, 4> kWhiteBalance{IDC_WB_AUTO, IDC_WB_INDOOR, IDC_WB_OUTDOOR, IDC_WB_HOLD};
constexpr std::array<int, 3> kPictureMode{IDC_PM_FIELD, IDC_PM_FRAME, IDC_PM_INTERPOLATED};
constexpr std::array<int, 4> kCommandButtons{1, 2, IDC_DEFAULT, IDC_HELP_BUTTON};

template <typename Ids> bool among(const Ids& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool isRadio(int id) {
    return among(kExposure, id) || among(kWhiteBalance, id) || among(kPictureMode, id);
}

class ModelPanel final : public CTurnixPanel {
  public:
    ModelPanel(int& item, Input& input) : item_(item), input_(input) {
        for (int id : kSliders) {
            sliders_[id] = 32;
        }
        checked_[IDC_EXP_AUTO] = checked_[IDC_WB_AUTO] = checked_[IDC_PM_INTERPOLATED] = true;
        focus_ = IDC_SLIDER_BRIGHTNESS;
    }

    int SliderPosition(int id) override {
        check(among(kSliders, id));
        return sliders_[id];
    }
    void SetSliderPosition(int id, int position) override {
        check(among(kSliders, id));
        sliders_[id] = std::clamp(position, 0, 63);
    }
    bool ButtonAnswers(int id) override {
        check(isRadio(id));
        return checked_[id] || focus_ == id;
    }
    void SetButtonSelected(int id, bool selected) override {
        check(isRadio(id));
        checked_[id] = selected;
    }
    void FocusControl(int id) override {
        check(among(kSliders, id) || isRadio(id) || among(kCommandButtons, id));
        focus_ = id;
        // The focus reports of the sliders and radio buttons.
        if (const auto at = std::find(kSliders.begin(), kSliders.end(), id); at != kSliders.end()) {
            report(kSliderItems[static_cast<std::size_t>(at - kSliders.begin())]);
        } else if (among(kExposure, id) && id != IDC_EXP_MANUAL) {
            report(5);
        } else if (among(kWhiteBalance, id)) {
            report(6);
        } else if (among(kPictureMode, id)) {
            report(7);
        }
    }
    void StoreMode(TurnixGroup, int value) override { check(value >= 0 && value <= 3); }
    // The camera's answer: a value 0 to 3, or 255 for a camera that stays busy.
    int ReadMode(TurnixGroup) override {
        const std::uint8_t answer = input_.byte();
        return answer % 5 == 4 ? 255 : answer % 4;
    }
    void ShowPage(int page) override {
        check(page == 0 || page == 1);
        // The page switch pulls the wheel's item into the page.
        if (page == 0 && !(item_ == 0 || (item_ >= 8 && item_ <= 11))) {
            item_ = 0;
            focus_ = IDC_SLIDER_BRIGHTNESS;
            SelectItem(0);
        } else if (page == 1 && !(item_ >= 5 && item_ <= 7)) {
            item_ = 7;
            SelectItem(7);
        }
    }
    void SelectItem(int item) override {
        check(item >= 0 && item < kTurnixItemCount);
        listShown_ = true;
    }
    void ShowItemHint(unsigned number) override {
        check(number >= IDS_ITEM_BRIGHTNESS && number <= IDS_ITEM_SHUTTER_SPEED);
        listShown_ = false;
    }
    void RunCommand(TurnixCommand command) override {
        check(command == TurnixCommand::Ok || command == TurnixCommand::Default ||
              command == TurnixCommand::Cancel || command == TurnixCommand::Help);
    }

  private:
    void report(int item) {
        if (item != item_) {
            item_ = item;
            SelectItem(item);
        }
    }

    int& item_;
    Input& input_;
    std::map<int, int> sliders_;
    std::map<int, bool> checked_;
    int focus_ = 0;
    bool listShown_ = false;
};

std::uint32_t codeOf(std::uint8_t selector, Input& input) {
    switch (selector % 8) {
    case 0:
        return kTurnixCodeUp;
    case 1:
        return kTurnixCodeDown;
    case 2:
        return kTurnixCodeReselect;
    case 3:
    case 4:
        return kTurnixCodePress;
    case 5:
    case 6:
        return kTurnixCodeMove;
    default:
        return input.word();
    }
}

std::uint32_t dataOf(std::uint8_t selector, Input& input) {
    // Mostly small items and steps, with or without the button-list bit; sometimes any word.
    switch (selector % 4) {
    case 0:
        return input.byte() % 16;
    case 1:
        return kTurnixButtonListBit | (input.byte() % 8);
    case 2:
        return input.byte();
    default:
        return input.word();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    int item = 0;
    ModelPanel panel(item, input);
    while (!input.empty()) {
        const std::uint8_t selector = input.byte();
        const std::uint32_t code = codeOf(selector, input);
        const std::uint32_t value = dataOf(static_cast<std::uint8_t>(selector >> 3), input);
        RunTurnixCode(panel, item, code, value);
        check(item >= 0 && item < kTurnixItemCount);
    }
    return 0;
}
