// The tab control's pages and notifications, and the colour question every control asks its
// parent when it paints.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

class TabControlTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        createDialog();
        ASSERT_NE(dialog, nullptr);
        tabs = item(kTabs);
        for (const char* text : {"Image", "Mode"}) {
            TCITEMA tab{};
            tab.mask = TCIF_TEXT;
            tab.pszText = const_cast<LPSTR>(text);
            SendMessageA(tabs, TCM_INSERTITEMA, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0),
                         reinterpret_cast<LPARAM>(&tab));
        }
        pump();
        clearEvents();
    }

    int selection() const { return static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)); }

    void clickTab(int index) {
        RECT rect{};
        ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&rect)));
        const POINT point = screenPoint(tabs, rect);
        platform::input::click(point.x, point.y);
        pump();
    }

    std::vector<UINT> tabNotifications() const {
        std::vector<UINT> codes;
        for (const auto& event : events(WM_NOTIFY)) {
            if (event.id == static_cast<UINT>(kTabs) && event.code != TCN_KEYDOWN) {
                codes.push_back(event.code);
            }
        }
        return codes;
    }

    HWND tabs = nullptr;
};

TEST_F(TabControlTest, TheFirstTabIsSelectedAndTabsKeepTheirTexts) {
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(selection(), 0);
    char text[16] = {};
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = text;
    tab.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&tab)));
    EXPECT_STREQ(text, "Mode");
    EXPECT_FALSE(SendMessageA(tabs, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&tab)));
}

TEST_F(TabControlTest, SetCurSelSelectsWithoutAnyNotification) {
    EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 1, 0), 0);
    pump();
    EXPECT_EQ(selection(), 1);
    EXPECT_TRUE(events(WM_NOTIFY).empty());
    EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 5, 0), -1);
    EXPECT_EQ(selection(), 1);
}

TEST_F(TabControlTest, AClickAsksChangingThenReportsChange) {
    clickTab(1);
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(tabNotifications(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));

    // A click on the selected tab changes nothing.
    clearEvents();
    clickTab(1);
    EXPECT_TRUE(tabNotifications().empty());
}

TEST_F(TabControlTest, TheParentMayRefuseTheChange) {
    answer = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_NOTIFY &&
            reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGING) {
            return TRUE;
        }
        return std::nullopt;
    };
    clickTab(1);
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(tabNotifications(), (std::vector<UINT>{TCN_SELCHANGING}));
}

TEST_F(TabControlTest, KeysChangePagesWithNotifications) {
    // Ctrl+Tab anywhere in the dialog goes round the pages.
    platform::input::pressKey(VK_TAB, platform::input::Ctrl);
    pump();
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(GetFocus(), item(kSlider));
    platform::input::pressKey(VK_TAB, platform::input::Ctrl);
    pump();
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(tabNotifications(),
              (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, TCN_SELCHANGING, TCN_SELCHANGE}));

    // With the focus on the tab control, the arrows move between pages and stop at the ends.
    clearEvents();
    SetFocus(tabs);
    platform::input::pressKey(VK_RIGHT);
    platform::input::pressKey(VK_RIGHT);
    pump();
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(tabNotifications(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(GetFocus(), tabs);
}

TEST_F(DialogTest, ControlsAskTheirParentForColoursWhenTheyPaint) {
    createDialog();
    struct Case {
        int id;
        UINT message;
    };
    const Case cases[] = {
        {kLabel, WM_CTLCOLORSTATIC},                              // text
        {kValueBox, WM_CTLCOLORSTATIC},                           // a read-only edit
        {kEntry, WM_CTLCOLOREDIT},        {IDOK, WM_CTLCOLORBTN}, // a push button
        {kFirstRadio, WM_CTLCOLORSTATIC},                         // a radio button
    };
    for (const auto& c : cases) {
        clearEvents();
        InvalidateRect(item(c.id), nullptr, TRUE);
        pump();
        const auto asked = events(c.message);
        ASSERT_EQ(asked.size(), 1u) << c.id;
        EXPECT_EQ(asked.front().id, static_cast<UINT>(c.id));
        EXPECT_NE(asked.front().wParam, 0u) << "the paint's device context";
    }
}

TEST_F(DialogTest, AStaticLetsClicksThroughUnlessItNotifies) {
    createDialog();
    EXPECT_EQ(SendMessageA(item(kLabel), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    HWND notifying =
        CreateWindowExA(0, WC_STATICA, "Click", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 200, 150, 60, 16,
                        dialog, reinterpret_cast<HMENU>(150), nullptr, nullptr);
    EXPECT_EQ(SendMessageA(notifying, WM_NCHITTEST, 0, 0), HTCLIENT);
    click(notifying);
    EXPECT_EQ(commands(150, 0).size(), 1u);
}

} // namespace
} // namespace dialogtest
