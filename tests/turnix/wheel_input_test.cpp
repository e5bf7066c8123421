// The wheel's input over the status window, on its keyboard and from the global keys, and the
// codes it posts to the connected window.
#include "platform/input.h"
#include "turnix_fixture.h"

namespace turnixtest {
namespace {

namespace input = platform::input;
using V = std::vector<Code>;

// Each test starts connected as the program is, with the codes left over from opening already
// drained.
class TurnixWheelTest : public TurnixTest {
  protected:
    void SetUp() override {
        TurnixTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        openAsProgram();
        codes();
    }
    void pointAt(POINT point) { input::mouseMove(point.x, point.y); }
    void showHint(const char* name) {
        // Kept in a member so the descriptor's strings outlive the call.
        hint = std::make_unique<HintData>(name);
        ASSERT_EQ(change(connection, kTurnixModeHint, &hint->descriptor), 1u);
    }
    std::unique_ptr<HintData> hint;
};

// Traced on the twelve-item ring from 0: down one notch to 1, two notches to 3 in a single
// message, up three back to 0, up one wrapping to 11; the two half notches then add up to one
// notch down, wrapping from 11 to 0.
TEST_F(TurnixWheelTest, TheWheelOverTheListMovesTheCurrentItemRoundTheRing) {
    pointAt(captionPoint());
    struct Case {
        int delta;
        V expected;
    } cases[] = {
        {-WHEEL_DELTA, V{{kTurnixCodeMove, 1}}},     // down: the next item
        {-2 * WHEEL_DELTA, V{{kTurnixCodeMove, 3}}}, // two notches: one message
        {3 * WHEEL_DELTA, V{{kTurnixCodeMove, 0}}},  // up three
        {WHEEL_DELTA, V{{kTurnixCodeMove, 11}}},     // above the first: round to the last
        {-WHEEL_DELTA / 2, V{}},                     // half a notch waits ...
        {-WHEEL_DELTA / 2, V{{kTurnixCodeMove, 0}}}, // ... for the other half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        input::mouseWheel(c.delta);
        EXPECT_EQ(codes(), c.expected);
    }
    EXPECT_EQ(GetActiveWindow(), target) << "turning over it does not take the keyboard";
}

TEST_F(TurnixWheelTest, TheWheelOverTheHintSendsUpOrDownWithTheNotches) {
    showHint("Color");
    pointAt(captionPoint());
    input::mouseWheel(3 * WHEEL_DELTA);
    input::mouseWheel(-WHEEL_DELTA);
    input::mouseWheel(-2 * WHEEL_DELTA);
    // Over the hint, the data is the number of notches in each turn rather than an index.
    EXPECT_EQ(codes(), (V{{kTurnixCodeUp, 3}, {kTurnixCodeDown, 1}, {kTurnixCodeDown, 2}}));
}

TEST_F(TurnixWheelTest, TheWheelElsewhereIsNotTheThumbWheel) {
    // (100, 100) lies inside the program's window at (40, 40) of size 400 by 300.
    input::mouseMove(100, 100); // over the program's window
    input::mouseWheel(-WHEEL_DELTA);
    EXPECT_TRUE(codes().empty());
}

TEST_F(TurnixWheelTest, WithShiftTheWheelWorksTheButtonListWhichStopsAtItsEnds) {
    pointAt(captionPoint());
    input::keyDown(VK_SHIFT);
    input::mouseWheel(-WHEEL_DELTA);
    // The button list is no ring: five notches down from 1 stop at 3, and a further turn sends
    // nothing.
    input::mouseWheel(-5 * WHEEL_DELTA);
    input::mouseWheel(-WHEEL_DELTA); // at the end already
    input::mouseButton(input::Button::Left, true);
    input::mouseButton(input::Button::Left, false);
    input::keyUp(VK_SHIFT);
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, kTurnixShiftedList | 1},
                          {kTurnixCodeMove, kTurnixShiftedList | 3},
                          {kTurnixCodePress, kTurnixShiftedList | 3}}));
    input::mouseWheel(-WHEEL_DELTA);
    // The item list's current is still 0, so the next notch gives 1.
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, 1}})) << "without Shift the item list again";
}

TEST_F(TurnixWheelTest, AClickOnALineChoosesAndPressesIt) {
    input::click(linePoint(5).x, linePoint(5).y);
    // A click on a line other than the current one sends a move and then a press.
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, 5}, {kTurnixCodePress, 5}}));
    input::click(linePoint(5).x, linePoint(5).y);
    EXPECT_EQ(codes(), (V{{kTurnixCodePress, 5}})) << "the current line is only pressed";
    input::click(captionPoint().x, captionPoint().y);
    EXPECT_EQ(codes(), (V{{kTurnixCodePress, 5}})) << "the caption presses the current item";
}

TEST_F(TurnixWheelTest, AShiftClickPressesTheCurrentButton) {
    ASSERT_EQ(defaultItemOnShift(connection, 2), 1u);
    pointAt(linePoint(7));
    input::keyDown(VK_SHIFT);
    input::mouseButton(input::Button::Left, true);
    input::mouseButton(input::Button::Left, false);
    input::keyUp(VK_SHIFT);
    EXPECT_EQ(codes(), (V{{kTurnixCodePress, kTurnixShiftedList | 2}}));
}

TEST_F(TurnixWheelTest, TheHintsLinesTurnAndConfirm) {
    showHint("Hue");
    // Lines: "+", the confirm text, "-".
    input::click(linePoint(0).x, linePoint(0).y);
    input::click(linePoint(2).x, linePoint(2).y);
    input::click(linePoint(1).x, linePoint(1).y);
    // Up and down each step by 1; confirm carries 0.
    EXPECT_EQ(codes(), (V{{kTurnixCodeUp, 1}, {kTurnixCodeDown, 1}, {kTurnixCodeConfirm, 0}}));
}

TEST_F(TurnixWheelTest, TheKeyboardWorksTheWheelOnceTheStatusWindowHasIt) {
    input::click(captionPoint().x, captionPoint().y);
    // Clicking the caption presses current item 0 and gives the status window the keyboard.
    EXPECT_EQ(codes(), (V{{kTurnixCodePress, 0}}));
    ASSERT_EQ(GetActiveWindow(), status()) << "the click gave it the keyboard";
    input::pressKey(VK_DOWN);
    input::pressKey(VK_DOWN);
    input::pressKey(VK_RETURN);
    input::pressKey(VK_UP);
    // Shift with Return presses the button list's current button 0, not the item.
    input::pressKey(VK_RETURN, input::Shift);
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, 1},
                          {kTurnixCodeMove, 2},
                          {kTurnixCodePress, 2},
                          {kTurnixCodeMove, 1},
                          {kTurnixCodePress, kTurnixShiftedList | 0}}));
    // Once the hint is shown, Up, Down and Return map to its three codes.
    showHint("Sharpness");
    input::pressKey(VK_UP);
    input::pressKey(VK_DOWN);
    input::pressKey(VK_RETURN);
    EXPECT_EQ(codes(), (V{{kTurnixCodeUp, 1}, {kTurnixCodeDown, 1}, {kTurnixCodeConfirm, 0}}));
}

TEST_F(TurnixWheelTest, EscapeHidesTheWindowAndGivesTheKeyboardBack) {
    input::click(captionPoint().x, captionPoint().y);
    codes();
    input::pressKey(VK_ESCAPE);
    pump();
    // Escape hides the window, hands activation back to the program's window, and posts nothing.
    EXPECT_FALSE(IsWindowVisible(status()));
    EXPECT_EQ(GetActiveWindow(), target);
    EXPECT_TRUE(codes().empty());
}

TEST_F(TurnixWheelTest, GlobalKeysWorkTheWheelFromAnyWindowAndWhileHidden) {
    // The global keys must work while the program's window, not the status window, is active.
    ASSERT_EQ(GetActiveWindow(), target);
    constexpr unsigned kCtrlAlt = input::Ctrl | input::Alt;
    input::pressKey(VK_NEXT, kCtrlAlt);
    input::pressKey(VK_NEXT, kCtrlAlt);
    input::pressKey(VK_PRIOR, kCtrlAlt);
    input::pressKey(VK_RETURN, kCtrlAlt);
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, 1},
                          {kTurnixCodeMove, 2},
                          {kTurnixCodeMove, 1},
                          {kTurnixCodePress, 1}}));

    // Ctrl+Alt+Home hides the window; the keys below still work while it is hidden, and the next
    // Home shows it again.
    input::pressKey(VK_HOME, kCtrlAlt);
    pump();
    EXPECT_FALSE(IsWindowVisible(status()));
    input::pressKey(VK_NEXT, kCtrlAlt | input::Shift);
    input::pressKey(VK_RETURN, kCtrlAlt | input::Shift);
    input::pressKey(VK_RETURN, kCtrlAlt);
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, kTurnixShiftedList | 1},
                          {kTurnixCodePress, kTurnixShiftedList | 1},
                          {kTurnixCodePress, 1}}));
    input::pressKey(VK_HOME, kCtrlAlt);
    pump();
    EXPECT_TRUE(IsWindowVisible(status()));
}

TEST_F(TurnixWheelTest, AfterClosingTheGlobalKeysAreOrdinaryKeysAgain) {
    EXPECT_EQ(close(connection), 1u);
    // Zeroed so TearDown does not close the connection a second time.
    connection = 0;
    input::pressKey(VK_NEXT, input::Ctrl | input::Alt);
    EXPECT_TRUE(codes().empty());
    // A second connection gets them.
    openAsProgram();
    input::pressKey(VK_NEXT, input::Ctrl | input::Alt);
    // The new connection hands over a fresh item list starting at 0, so the first step lands on 1.
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, 1}}));
}

TEST_F(TurnixWheelTest, TheProgramsDefaultItemIsWhereTheWheelGoesOnFrom) {
    ASSERT_EQ(defaultItem(connection, 9), 1u);
    pointAt(captionPoint());
    input::mouseWheel(-WHEEL_DELTA);
    input::keyDown(VK_SHIFT);
    input::mouseWheel(0); // Shift shows the buttons; a turn of nothing sends nothing
    input::keyUp(VK_SHIFT);
    input::mouseButton(input::Button::Left, true);
    input::mouseButton(input::Button::Left, false);
    // With the item current at 10 and Shift released, the caption click presses the item, not a
    // button.
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, 10}, {kTurnixCodePress, 10}}));
}

TEST_F(TurnixWheelTest, TheLaunchStateSendsNothingUntilTheProgramHandsOverAgain) {
    showHint("Hue");
    input::pressKey(VK_HOME, input::Ctrl | input::Alt); // hidden
    pump();
    EXPECT_EQ(launchState(connection), 1u);
    pump();
    EXPECT_TRUE(IsWindowVisible(status())) << "the launch state shows the window again";
    // defaultItem answers 0 because no list is left to change.
    EXPECT_EQ(defaultItem(connection, 1), 0u) << "the lists are gone";
    pointAt(captionPoint());
    input::mouseWheel(-WHEEL_DELTA);
    input::click(captionPoint().x, captionPoint().y);
    input::keyDown(VK_SHIFT);
    input::mouseWheel(-WHEEL_DELTA);
    input::keyUp(VK_SHIFT);
    input::pressKey(VK_RETURN, input::Ctrl | input::Alt | input::Shift);
    // Wheel, click, shifted wheel and the global shifted Return all send nothing in the launch
    // state.
    EXPECT_TRUE(codes().empty());

    ASSERT_EQ(change(connection, kTurnixModeList, &items.descriptor), 1u);
    input::mouseWheel(-WHEEL_DELTA);
    // Handing the item list over again restores the wheel, starting from its current 0.
    EXPECT_EQ(codes(), (V{{kTurnixCodeMove, 1}}));
}

} // namespace
} // namespace turnixtest
