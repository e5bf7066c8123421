// The status window tells of a saved still picture for three seconds, then shows the list
// again with the wheel's item where it was.
#include <cstdlib>
#include <optional>
#include <regex>

#include "platform/input.h"
#include "platform/media/test_hooks.h"
#include "wheel_fixture.h"

namespace wheeltest {
namespace {

// HOME in the test's own root, so the still goes there; the old value comes back after.
class StillNoticeTest : public WheelTest {
  protected:
    void SetUp() override {
        WheelTest::SetUp();
        if (const char* home = std::getenv("HOME")) {
            savedHome_ = home;
        }
        setenv("HOME", (root() / "home").c_str(), 1);
    }
    void TearDown() override {
        savedHome_ ? setenv("HOME", savedHome_->c_str(), 1) : unsetenv("HOME");
        WheelTest::TearDown();
    }

    // The status-window changes with their mode and first text, from call `from` on.
    std::vector<std::pair<DWORD, std::string>> changes(std::size_t from) {
        std::vector<std::pair<DWORD, std::string>> seen;
        for (std::size_t i = from; i < wheel().calls.size(); ++i) {
            const auto& call = wheel().calls[i];
            if (call.name == "OtChangeStatusWindow" || call.name == "OtChangeListViewDefaultItem") {
                seen.emplace_back(call.mode,
                                  call.hint ? call.hint->texts[0] : (call.list ? "list" : "item"));
            }
        }
        return seen;
    }

  private:
    std::optional<std::string> savedHome_;
};

TEST_F(StillNoticeTest, TheSavedNoticeStaysThreeSecondsThenTheListComesBack) {
    installCamera();
    installWheel();
    // The stream's own pacing would move the virtual clock too.
    platform::media::ManualFramePacing pacing;
    CCameraDlg dialog;
    std::vector<std::pair<DWORD, std::string>> atSave, beforeThreeSeconds, afterThreeSeconds;
    std::array<std::string, 5> noticeTexts;
    runDialog(dialog, [&] {
        pump();
        const std::size_t start = wheel().calls.size();
        platform::input::pressKey('S', platform::input::Ctrl);
        pump();
        atSave = changes(start);
        for (std::size_t i = start; i < wheel().calls.size(); ++i) {
            if (wheel().calls[i].hint) {
                noticeTexts = wheel().calls[i].hint->texts;
            }
        }
        clock->advance(2999);
        pump();
        beforeThreeSeconds = changes(start);
        clock->advance(1);
        pump();
        afterThreeSeconds = changes(start);
        dialog.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(atSave.size(), 1u);
    EXPECT_EQ(atSave[0].first, kTurnixModeHint);
    EXPECT_TRUE(std::regex_match(atSave[0].second, std::regex(R"(Saved Vistrel-\d{8}-\d{6}\.png)")))
        << atSave[0].second;
    // Nothing beside it: the wheel does nothing to a notice.
    EXPECT_EQ(noticeTexts, (std::array<std::string, 5>{atSave[0].second, "", "", "", ""}));
    EXPECT_EQ(beforeThreeSeconds, atSave);
    ASSERT_EQ(afterThreeSeconds.size(), 2u);
    EXPECT_EQ(afterThreeSeconds[1], std::make_pair(kTurnixModeList, std::string("list")));
}

} // namespace
} // namespace wheeltest
