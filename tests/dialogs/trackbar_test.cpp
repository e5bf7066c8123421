// The trackbar in a dialog: custom draw at every paint with the parent's answer honoured, the
// scroll reports of keys and mouse, and its range and page size through messages.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

using platform::input::pressKey;

class TrackbarTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        createDialog();
        ASSERT_NE(dialog, nullptr);
        slider = item(kSlider);
        SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 63));
        clearEvents();
    }

    std::vector<Event> prePaints() const {
        std::vector<Event> found;
        for (const auto& event : notifications(NM_CUSTOMDRAW)) {
            if (event.stage == CDDS_PREPAINT) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::vector<int> scrollCodes() const {
        std::vector<int> codes;
        for (const auto& event : events(WM_HSCROLL)) {
            codes.push_back(static_cast<int>(event.code));
        }
        return codes;
    }

    int position() const { return static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0)); }

    HWND slider = nullptr;
};

TEST_F(TrackbarTest, EveryPaintAsksTheParentOnceAndNothingIsAskedWithoutAPaint) {
    InvalidateRect(slider, nullptr, FALSE);
    pump();
    ASSERT_EQ(prePaints().size(), 1u);
    const Event paint = prePaints().front();
    EXPECT_EQ(paint.id, static_cast<UINT>(kSlider));
    EXPECT_EQ(paint.wParam, static_cast<WPARAM>(kSlider));
    // Default drawing: no item stages, no post-paint.
    EXPECT_EQ(notifications(NM_CUSTOMDRAW).size(), 1u);

    clearEvents();
    UpdateWindow(slider);
    pump();
    EXPECT_TRUE(notifications(NM_CUSTOMDRAW).empty());
}

TEST_F(TrackbarTest, EveryPositionChangeIsFollowedByAPaintThatShowsIt) {
    struct Case {
        const char* what;
        std::function<void()> move;
        int expected;
    };
    const Case cases[] = {
        {"a key", [] { pressKey(VK_RIGHT); }, 1},
        {"PageDown", [] { pressKey(VK_NEXT); }, 13},
        {"TBM_SETPOS with redraw", [this] { SendMessageA(slider, TBM_SETPOS, TRUE, 40); }, 40},
        {"a range that clamps, with redraw",
         [this] { SendMessageA(slider, TBM_SETRANGEMAX, TRUE, 30); }, 30},
        {"a minimum above the maximum, with redraw",
         [this] { SendMessageA(slider, TBM_SETRANGEMIN, TRUE, 40); }, 40},
    };
    for (const auto& c : cases) {
        clearEvents();
        c.move();
        pump();
        const auto paints = prePaints();
        ASSERT_EQ(paints.size(), 1u) << c.what;
        EXPECT_EQ(paints.front().position, c.expected) << c.what;
    }
}

TEST_F(TrackbarTest, APositionSetWithoutRedrawWaitsForTheNextPaint) {
    SendMessageA(slider, TBM_SETPOS, FALSE, 20);
    pump();
    EXPECT_TRUE(prePaints().empty());
    EXPECT_EQ(position(), 20);
    InvalidateRect(dialog, nullptr, TRUE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump();
    ASSERT_EQ(prePaints().size(), 1u);
    EXPECT_EQ(prePaints().front().position, 20);
}

TEST_F(TrackbarTest, TheParentsAnswerDecidesWhatElseItIsAsked) {
    struct Case {
        const char* what;
        LRESULT prePaintAnswer;
        std::vector<std::pair<DWORD, DWORD_PTR>> expected; // stage and item after pre-paint
    };
    const Case cases[] = {
        {"default", CDRF_DODEFAULT, {}},
        {"items",
         CDRF_NOTIFYITEMDRAW,
         {{CDDS_ITEMPREPAINT, TBCD_CHANNEL}, {CDDS_ITEMPREPAINT, TBCD_THUMB}}},
        {"post-paint", CDRF_NOTIFYPOSTPAINT, {{CDDS_POSTPAINT, 0}}},
        {"skip", CDRF_SKIPDEFAULT | CDRF_NOTIFYITEMDRAW, {}},
    };
    for (const auto& c : cases) {
        customDrawAnswer = [&c](DWORD stage) {
            return stage == CDDS_PREPAINT ? c.prePaintAnswer : CDRF_DODEFAULT;
        };
        clearEvents();
        InvalidateRect(slider, nullptr, FALSE);
        pump();
        const auto all = notifications(NM_CUSTOMDRAW);
        ASSERT_FALSE(all.empty()) << c.what;
        EXPECT_EQ(all.front().stage, static_cast<DWORD>(CDDS_PREPAINT)) << c.what;
        std::vector<std::pair<DWORD, DWORD_PTR>> rest;
        for (std::size_t i = 1; i < all.size(); ++i) {
            rest.emplace_back(all[i].stage, all[i].item);
        }
        EXPECT_EQ(rest, c.expected) << c.what;
    }
}

TEST_F(TrackbarTest, KeysReportTheirScrollCodesAndNothingAtALimit) {
    struct Case {
        UINT key;
        int code;
        int position;
    };
    const Case cases[] = {
        {VK_RIGHT, TB_LINEDOWN, 1}, {VK_NEXT, TB_PAGEDOWN, 13}, {VK_DOWN, TB_LINEDOWN, 14},
        {VK_PRIOR, TB_PAGEUP, 2},   {VK_END, TB_BOTTOM, 63},    {VK_LEFT, TB_LINEUP, 62},
        {VK_HOME, TB_TOP, 0},
    };
    for (const auto& c : cases) {
        clearEvents();
        pressKey(c.key);
        pump();
        EXPECT_EQ(scrollCodes(), (std::vector<int>{c.code, TB_ENDTRACK})) << c.key;
        EXPECT_EQ(position(), c.position) << c.key;
        ASSERT_FALSE(events(WM_HSCROLL).empty());
        EXPECT_EQ(reinterpret_cast<HWND>(events(WM_HSCROLL).front().lParam), slider);
    }
    // At the minimum, moving down again reports no move; letting go still ends the track.
    for (UINT key : {VK_LEFT, VK_UP, VK_PRIOR, VK_HOME}) {
        clearEvents();
        pressKey(key);
        pump();
        EXPECT_EQ(scrollCodes(), (std::vector<int>{TB_ENDTRACK})) << key;
        EXPECT_TRUE(prePaints().empty()) << key;
    }
    pressKey(VK_END);
    pump();
    clearEvents();
    pressKey(VK_RIGHT);
    pump();
    EXPECT_EQ(scrollCodes(), (std::vector<int>{TB_ENDTRACK}));
}

TEST_F(TrackbarTest, TheMouseDragsTheThumbAndPagesOnTheChannel) {
    RECT thumb{};
    SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    RECT channel{};
    SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));

    // A click on the channel right of the thumb pages toward it.
    const POINT right =
        screenPoint(slider, RECT{channel.right - 10, thumb.top, channel.right - 8, thumb.bottom});
    platform::input::click(right.x, right.y);
    pump();
    EXPECT_EQ(scrollCodes(), (std::vector<int>{TB_PAGEDOWN, TB_ENDTRACK}));
    EXPECT_EQ(position(), 12);
    EXPECT_EQ(GetFocus(), slider);

    // Dragging the thumb tracks it, and letting go reports the final place.
    SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const POINT grab = screenPoint(slider, thumb);
    clearEvents();
    platform::input::mouseMove(grab.x, grab.y);
    platform::input::mouseButton(platform::input::Button::Left, true);
    pump(); // the press takes the capture before the pointer leaves the control
    platform::input::mouseMove(grab.x + 2000, grab.y); // far beyond the end
    platform::input::mouseButton(platform::input::Button::Left, false);
    pump();
    EXPECT_EQ(position(), 63);
    EXPECT_EQ(scrollCodes(), (std::vector<int>{TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
    const auto track = events(WM_HSCROLL);
    ASSERT_EQ(track.size(), 3u);
    EXPECT_EQ(HIWORD(track[0].wParam), 63);
    EXPECT_EQ(HIWORD(track[1].wParam), 63);
    EXPECT_FALSE(prePaints().empty());
}

TEST_F(TrackbarTest, RangeAndPageMessagesKeepThePositionInside) {
    EXPECT_EQ(SendMessageA(slider, TBM_GETPAGESIZE, 0, 0), 12); // a fifth of 0 to 63
    EXPECT_EQ(SendMessageA(slider, TBM_SETPAGESIZE, 0, 4), 12);
    EXPECT_EQ(SendMessageA(slider, TBM_GETPAGESIZE, 0, 0), 4);
    EXPECT_EQ(SendMessageA(slider, TBM_GETLINESIZE, 0, 0), 1);

    SendMessageA(slider, TBM_SETPOS, FALSE, 200);
    EXPECT_EQ(position(), 63);
    SendMessageA(slider, TBM_SETPOS, FALSE, -1);
    EXPECT_EQ(position(), 0);

    // The halves of TBM_SETRANGE are signed.
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(static_cast<WORD>(-10), 10));
    EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), -10);
    EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 10);
    SendMessageA(slider, TBM_SETRANGEMIN, FALSE, 5);
    EXPECT_EQ(position(), 5);

    // A fresh trackbar: 0 to 100, page 20.
    HWND fresh = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD, 0, 0, 100, 20, dialog, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(SendMessageA(fresh, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendMessageA(fresh, TBM_GETPAGESIZE, 0, 0), 20);
}

} // namespace
} // namespace dialogtest
