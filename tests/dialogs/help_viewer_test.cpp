// The help viewer with a file of two languages: it opens the part of the user's language, scrolls
// with the keys, the wheel and its scroll bar, follows contents links with Back to return, keeps
// its text as the file's (control 1), and opens where it last closed.
#include <cstdlib>
#include <fstream>
#include <string>

#include "dialog_fixture.h"
#include "platform/help_viewer.h"
#include "win/registry.h"

namespace dialogtest {
namespace {

constexpr const char* kPath = "c:\\Program Files\\Orvo\\Camera Utility\\Lumiset.hlp";
constexpr const char* kTitle = "Lumiset.hlp - Help";

// A part of seven sections, each long enough that the part is several views high.
std::string part(const std::string& language, const std::string& word) {
    std::string text = "[language: " + language + "]\n" + word + " help\n==========\n\nContents\n";
    for (int n = 1; n <= 7; ++n) {
        text += "  " + std::to_string(n) + ". " + word + " section " + std::to_string(n) + "\n";
    }
    for (int n = 1; n <= 7; ++n) {
        const std::string heading =
            std::to_string(n) + ". " + word + " section " + std::to_string(n);
        text += "\n" + heading + "\n" + std::string(heading.size(), '-') + "\n";
        for (int paragraph = 0; paragraph < 4; ++paragraph) {
            for (int line = 0; line < 4; ++line) {
                text += word + " text that runs on over several lines of the file and is\n";
            }
            text += "\n  Name    a table row that keeps its columns\n  Other   another row\n\n";
        }
    }
    return text;
}

const std::string kFile = part("en", "English") + "\n" + part("ja", "日本語");

class HelpViewerTest : public DialogTest {
  public:
    void SetUp() override {
        DialogTest::SetUp();
        const char* saved = std::getenv("LC_ALL");
        savedLanguage_ = saved != nullptr ? saved : "";
        setenv("LC_ALL", "C", 1);
        const auto folder = root() / "drive_c" / "Program Files" / "Orvo" / "Camera Utility";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Lumiset.hlp") << kFile;
    }
    void TearDown() override {
        WinHelpA(nullptr, nullptr, HELP_QUIT, 0);
        setenv("LC_ALL", savedLanguage_.c_str(), 1);
        DialogTest::TearDown();
    }

    HWND open() {
        EXPECT_TRUE(WinHelpA(nullptr, kPath, HELP_CONTENTS, 0));
        HWND viewer = FindWindowA(nullptr, kTitle);
        pump();
        return viewer;
    }

    static platform::help::ViewerState state(HWND viewer) {
        platform::help::ViewerState shown;
        EXPECT_TRUE(platform::help::viewerState(viewer, shown));
        return shown;
    }

    static POINT onScreen(HWND viewer, POINT point) {
        ClientToScreen(viewer, &point);
        return point;
    }

    void clickAt(HWND viewer, POINT clientPoint) {
        const POINT point = onScreen(viewer, clientPoint);
        platform::input::click(point.x, point.y);
        pump();
    }

    // A point on the scroll bar's track, just above its down arrow.
    static POINT lowOnTheTrack(HWND viewer) {
        RECT client{};
        GetClientRect(viewer, &client);
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        return POINT{client.right - bar / 2, client.bottom - bar - 3};
    }

  private:
    std::string savedLanguage_;
};

TEST_F(HelpViewerTest, EveryWayOfScrollingReachesSectionSixAndHomeReturns) {
    struct Way {
        const char* name;
        std::function<void(HelpViewerTest&, HWND)> step;
    };
    const Way ways[] = {
        {"Page Down", [](HelpViewerTest&, HWND) { platform::input::pressKey(VK_NEXT); }},
        {"Down arrow", [](HelpViewerTest&, HWND) { platform::input::pressKey(VK_DOWN); }},
        {"mouse wheel",
         [](HelpViewerTest&, HWND viewer) {
             RECT client{};
             GetClientRect(viewer, &client);
             const POINT middle = onScreen(viewer, POINT{client.right / 2, client.bottom / 2});
             platform::input::mouseMove(middle.x, middle.y);
             platform::input::mouseWheel(-WHEEL_DELTA);
         }},
        {"scroll bar track",
         [](HelpViewerTest& test, HWND viewer) { test.clickAt(viewer, lowOnTheTrack(viewer)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HWND viewer = open();
        ASSERT_NE(viewer, nullptr);
        ASSERT_EQ(state(viewer).scroll, 0);
        int last = 0;
        for (int step = 0; step < 400 && state(viewer).topSection < 6; ++step) {
            way.step(*this, viewer);
            pump();
            const int now = state(viewer).scroll;
            ASSERT_GT(now, last) << "the view stopped before section 6";
            last = now;
        }
        EXPECT_EQ(state(viewer).topSection, 6);
        platform::input::pressKey(VK_HOME);
        pump();
        EXPECT_EQ(state(viewer).scroll, 0);
        platform::input::pressKey(VK_END);
        pump();
        EXPECT_EQ(state(viewer).topSection, 7);
        const int end = state(viewer).scroll;
        platform::input::pressKey(VK_PRIOR);
        pump();
        EXPECT_LT(state(viewer).scroll, end);
        EXPECT_GT(state(viewer).scroll, 0);
        platform::input::pressKey(VK_UP);
        pump();
        EXPECT_LT(state(viewer).scroll, end);
        WinHelpA(nullptr, nullptr, HELP_QUIT, 0);
    }
}

TEST_F(HelpViewerTest, AContentsLinkJumpsToItsSectionAndBackReturns) {
    HWND viewer = open();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(state(viewer).canGoBack);
    const auto links = state(viewer).links;
    ASSERT_EQ(links.size(), 7u);
    for (const auto& link : links) {
        SCOPED_TRACE(link.section);
        clickAt(viewer, POINT{link.rect.left + 3, (link.rect.top + link.rect.bottom) / 2});
        EXPECT_EQ(state(viewer).topSection, link.section);
        EXPECT_TRUE(state(viewer).canGoBack);
        // Back, the button (its keyboard twin is Backspace), returns to the contents.
        clickAt(viewer, POINT{20, 12});
        EXPECT_EQ(state(viewer).scroll, 0);
        EXPECT_FALSE(state(viewer).canGoBack);
    }
    // Backspace goes back too, and the keys still reach the text after a button was used.
    clickAt(viewer, POINT{links[5].rect.left + 3, links[5].rect.top + 2});
    ASSERT_EQ(state(viewer).topSection, 6);
    platform::input::pressKey(VK_BACK);
    pump();
    EXPECT_EQ(state(viewer).scroll, 0);
}

TEST_F(HelpViewerTest, TheKeyboardAloneFollowsLinksAndSwitchesLanguage) {
    HWND viewer = open();
    ASSERT_NE(viewer, nullptr);
    // Tab goes round the contents' links; Enter follows the one it reached.
    for (int tab = 0; tab < 6; ++tab) {
        platform::input::pressKey(VK_TAB);
    }
    platform::input::pressKey(VK_RETURN);
    pump();
    EXPECT_EQ(state(viewer).topSection, 6);
    platform::input::pressKey(VK_BACK);
    pump();
    EXPECT_EQ(state(viewer).scroll, 0);
    // Back keeps the link it came from; Shift+Tab goes to the one before it.
    platform::input::pressKey(VK_TAB, platform::input::Shift);
    platform::input::pressKey(VK_RETURN);
    pump();
    EXPECT_EQ(state(viewer).topSection, 5);

    // The buttons' mnemonics: Alt+J shows the Japanese part, Alt+B goes back from it.
    platform::input::pressKey('J', platform::input::Alt);
    pump();
    EXPECT_EQ(state(viewer).language, "ja");
    platform::input::pressKey('B', platform::input::Alt);
    pump();
    EXPECT_EQ(state(viewer).language, "en");
    EXPECT_EQ(state(viewer).topSection, 5);
}

TEST_F(HelpViewerTest, TheUsersLanguageOpensFirstAndTheOtherIsOneButtonAway) {
    struct Case {
        const char* locale;
        const char* first;
        const char* other;
    };
    for (const Case& c : {Case{"C", "en", "ja"}, Case{"ja_JP.UTF-8", "ja", "en"}}) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        HWND viewer = open();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(state(viewer).language, c.first);
        clickAt(viewer, POINT{110, 12}); // the language button, beside Back
        EXPECT_EQ(state(viewer).language, c.other);
        EXPECT_EQ(state(viewer).scroll, 0);
        // The other part's links lead within it.
        const auto links = state(viewer).links;
        ASSERT_FALSE(links.empty());
        clickAt(viewer, POINT{links[5].rect.left + 3, links[5].rect.top + 2});
        EXPECT_EQ(state(viewer).language, c.other);
        EXPECT_EQ(state(viewer).topSection, 6);
        clickAt(viewer, POINT{20, 12});
        clickAt(viewer, POINT{20, 12});
        EXPECT_EQ(state(viewer).language, c.first);
        WinHelpA(nullptr, nullptr, HELP_QUIT, 0);
    }
}

TEST_F(HelpViewerTest, TheViewerOpensWhereItLastClosedAndTakesTheKeys) {
    HWND viewer = open();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(GetParent(GetFocus()), viewer);
    ASSERT_TRUE(MoveWindow(viewer, 120, 90, 540, 420, TRUE));
    pump();
    EXPECT_TRUE(WinHelpA(nullptr, nullptr, HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(viewer));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vistrel\\Help Viewer", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    viewer = open();
    ASSERT_NE(viewer, nullptr);
    RECT rect{};
    GetWindowRect(viewer, &rect);
    EXPECT_EQ(rect.left, 120);
    EXPECT_EQ(rect.top, 90);
    EXPECT_EQ(rect.right - rect.left, 540);
    EXPECT_EQ(rect.bottom - rect.top, 420);
    // A smaller view pages by less, and still reaches the last section.
    platform::input::pressKey(VK_END);
    pump();
    EXPECT_EQ(state(viewer).topSection, 7);
}

TEST_F(HelpViewerTest, APlaceOffTheScreenIsNotRestored) {
    HWND viewer = open();
    ASSERT_TRUE(MoveWindow(viewer, GetSystemMetrics(SM_CXSCREEN) + 50, 90, 540, 420, TRUE));
    WinHelpA(nullptr, nullptr, HELP_QUIT, 0);
    viewer = open();
    RECT rect{};
    GetWindowRect(viewer, &rect);
    EXPECT_LT(rect.left, GetSystemMetrics(SM_CXSCREEN) - 40);
}

} // namespace
} // namespace dialogtest
