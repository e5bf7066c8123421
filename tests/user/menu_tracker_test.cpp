// What keys and the mouse do to an open pop-up menu, apart from any window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "user/menu_tracker.h"

namespace {

using platform::user::MenuItem;
using platform::user::MenuLine;
using platform::user::MenuTracker;
using State = MenuTracker::State;

// Move, a separator, Close, a grey Size, About; as a dialog's system menu with one item more.
std::vector<MenuLine> sampleLines() {
    return platform::user::menuLines({
        {MF_STRING, SC_MOVE, "&Move"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"},
        {MF_STRING | MF_GRAYED, SC_SIZE, "&Size"},
        {MF_STRING, 0x10, "&About Vistrel..."},
    });
}

TEST(MenuLines, SplitTheAcceleratorAndFindTheMnemonic) {
    const auto lines = platform::user::menuLines({
        {MF_STRING, 1, "&Close\tAlt+F4"},
        {MF_STRING, 2, "Save && &quit"},
        {MF_STRING, 3, "Plain"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_GRAYED, 4, "&Grey"},
    });
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].label, "Close");
    EXPECT_EQ(lines[0].accelerator, "Alt+F4");
    EXPECT_EQ(lines[0].mnemonic, 'C');
    EXPECT_EQ(lines[1].label, "Save & quit");
    EXPECT_EQ(lines[1].mnemonic, 'Q');
    EXPECT_EQ(lines[2].mnemonic, 0);
    EXPECT_TRUE(lines[3].separator);
    EXPECT_FALSE(lines[3].enabled);
    EXPECT_FALSE(lines[4].enabled);
}

struct Key {
    UINT virtualKey;
};
struct Pointer {
    int line; // -1: outside the menu
};
struct Press {
    int line; // -1: outside the menu
};
struct Release {
    int line;
};
using Step = std::variant<Key, Pointer, Press, Release>;

struct TrackCase {
    const char* name;
    bool fromKeyboard;
    std::vector<Step> steps;
    State state;
    UINT chosen;
    int selected; // -1: none
};

std::optional<std::size_t> lineOf(int line) {
    return line < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(line));
}

class MenuTracking : public ::testing::TestWithParam<TrackCase> {};

TEST_P(MenuTracking, EndsAsThePersonMeant) {
    const TrackCase& c = GetParam();
    MenuTracker tracker(sampleLines(), c.fromKeyboard);
    for (const Step& step : c.steps) {
        if (const auto* key = std::get_if<Key>(&step)) {
            tracker.key(key->virtualKey);
        } else if (const auto* pointer = std::get_if<Pointer>(&step)) {
            tracker.pointerAt(lineOf(pointer->line));
        } else if (const auto* press = std::get_if<Press>(&step)) {
            tracker.buttonDown(press->line >= 0, lineOf(press->line));
        } else if (const auto* release = std::get_if<Release>(&step)) {
            tracker.buttonUp(lineOf(release->line));
        }
    }
    EXPECT_EQ(tracker.state(), c.state);
    EXPECT_EQ(tracker.chosen(), c.chosen);
    EXPECT_EQ(tracker.selected(), lineOf(c.selected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTracking,
    ::testing::Values(
        TrackCase{"KeyboardStartsOnTheFirstItem", true, {}, State::Open, 0, 0},
        TrackCase{"MouseStartsWithNothing", false, {}, State::Open, 0, -1},
        TrackCase{"DownSkipsTheSeparator", true, {Key{VK_DOWN}}, State::Open, 0, 2},
        TrackCase{"UpWrapsToTheEnd", true, {Key{VK_UP}}, State::Open, 0, 4},
        TrackCase{"DownWrapsToTheStart", true, {Key{VK_END}, Key{VK_DOWN}}, State::Open, 0, 0},
        TrackCase{"EnterChooses", true, {Key{VK_DOWN}, Key{VK_RETURN}}, State::Chosen, SC_CLOSE, 2},
        TrackCase{"AGreyItemIsSelectedButNotChosen",
                  true,
                  {Key{VK_DOWN}, Key{VK_DOWN}, Key{VK_RETURN}},
                  State::Open,
                  0,
                  3},
        TrackCase{
            "EnterWithNothingSelectedDoesNothing", false, {Key{VK_RETURN}}, State::Open, 0, -1},
        TrackCase{"MnemonicChoosesAtOnce", false, {Key{'A'}}, State::Chosen, 0x10, 4},
        TrackCase{"MnemonicOfAGreyItemOnlySelects", false, {Key{'S'}}, State::Open, 0, 3},
        TrackCase{"UnknownLetterIsIgnored", true, {Key{'Z'}}, State::Open, 0, 0},
        TrackCase{"EscCancels", true, {Key{VK_ESCAPE}}, State::Cancelled, 0, 0},
        TrackCase{"AltCancels", false, {Key{VK_MENU}}, State::Cancelled, 0, -1},
        TrackCase{
            "HoverAndReleaseChooses", false, {Pointer{2}, Release{2}}, State::Chosen, SC_CLOSE, 2},
        TrackCase{"PressAndReleaseChooses", false, {Press{4}, Release{4}}, State::Chosen, 0x10, 4},
        TrackCase{"TheOpeningReleaseChoosesNothing", false, {Release{0}}, State::Open, 0, -1},
        TrackCase{
            "ReleaseOnTheSeparatorDoesNothing", false, {Press{1}, Release{1}}, State::Open, 0, -1},
        TrackCase{
            "ReleaseOnAGreyItemDoesNothing", false, {Press{3}, Release{3}}, State::Open, 0, 3},
        TrackCase{"PointerOffTheMenuClearsTheSelection", true, {Pointer{-1}}, State::Open, 0, -1},
        TrackCase{"PressOutsideCancels", false, {Pointer{0}, Press{-1}}, State::Cancelled, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
