// The window tree: Z order, the top-level walk, owners and parents, properties, text.
#include <string>
#include <vector>

#include "window_fixture.h"

namespace usertest {
namespace {

using TreeTest = WindowTest;

// Starts at the desktop's first child and follows GW_HWNDNEXT, so the vector lists top-level
// windows from the top of the Z order downward. It takes every top-level window it reaches, so the
// exact comparisons below hold only while the test's own windows are the only ones.
std::vector<HWND> topLevelWalk() {
    std::vector<HWND> order;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        order.push_back(window);
    }
    return order;
}

// The same walk over one parent's direct children. GW_CHILD is taken only once, from the parent,
// so grandchildren are never listed.
std::vector<HWND> childWalk(HWND parent) {
    std::vector<HWND> order;
    for (HWND window = GetWindow(parent, GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        order.push_back(window);
    }
    return order;
}

TEST_F(TreeTest, NewTopLevelWindowsGoOnTopAndRestackingReordersTheWalk) {
    HWND a = createTop("A", WS_POPUP, 0, 0, 10, 10);
    HWND b = createTop("B", WS_POPUP, 0, 0, 10, 10);
    HWND c = createTop("C", WS_POPUP, 0, 0, 10, 10);
    // Each new top-level window enters at the top, so creating A, B, C in that order walks as C,
    // B, A.
    EXPECT_EQ(topLevelWalk(), (std::vector<HWND>{c, b, a}));

    // The flags leave position, size and activation alone, so only the Z order moves: HWND_TOP
    // lifts A from {c, b, a} to {a, c, b}.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(topLevelWalk(), (std::vector<HWND>{a, c, b}));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(topLevelWalk(), (std::vector<HWND>{c, b, a}));
    // Passing b as the insert-after window puts c directly below b, so {c, b, a} becomes {b, c,
    // a}.
    SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(topLevelWalk(), (std::vector<HWND>{b, c, a}));
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    // GW_HWNDFIRST and GW_HWNDLAST answer the two ends of c's sibling list, not its neighbours.
    EXPECT_EQ(GetWindow(c, GW_HWNDFIRST), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDLAST), a);
    EXPECT_EQ(GetTopWindow(nullptr), b);

    DestroyWindow(c);
    EXPECT_EQ(topLevelWalk(), (std::vector<HWND>{b, a}));
}

TEST_F(TreeTest, ChildrenWalkInCreationOrderAndKnowTheirParentAndId) {
    HWND dialog = createTop("Dialog", WS_POPUP | WS_CAPTION, 0, 0, 200, 100);
    HWND first = createChild(dialog, 1033, WS_TABSTOP, 0, 0, 10, 10);
    HWND second = createChild(dialog, 1034, WS_TABSTOP, 0, 0, 10, 10);
    HWND third = createChild(dialog, 1035, 0, 0, 0, 10, 10);
    HWND grandchild = createChild(second, 9, 0, 0, 0, 5, 5);
    // Children, unlike top-level windows, walk in creation order. The grandchild is absent because
    // it lives under second.
    EXPECT_EQ(childWalk(dialog), (std::vector<HWND>{first, second, third}));
    EXPECT_EQ(GetParent(grandchild), second);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), dialog);
    EXPECT_EQ(GetAncestor(dialog, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsChild(dialog, grandchild));
    // IsChild is false between siblings: third hangs from dialog, not from second.
    EXPECT_FALSE(IsChild(second, third));
    EXPECT_EQ(GetWindowLongPtrA(second, GWLP_ID), 1034);
    // The grandchild is second's only child, so it has no next sibling.
    EXPECT_EQ(GetWindow(grandchild, GW_HWNDNEXT), nullptr);

    // HWND_TOP moves third to the front of its siblings, so {first, second, third} becomes {third,
    // first, second}.
    SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(childWalk(dialog), (std::vector<HWND>{third, first, second}));
}

TEST_F(TreeTest, AParentGivenToAPopupMakesItsTopLevelWindowTheOwner) {
    HWND main = createTop("Main", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100);
    HWND control = createChild(main, 5, WS_VISIBLE, 0, 0, 10, 10);
    // The last argument passes control, a child, as the parent of a pop-up; the expectation is
    // that ownership climbs to control's top-level window, main.
    HWND about = createTop("About", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 50, control);
    EXPECT_EQ(GetWindow(about, GW_OWNER), main);
    EXPECT_EQ(GetParent(about), main) << "a pop-up's parent is its owner";
    // GetParent reports the owner, yet GA_PARENT still names the desktop, because a pop-up stays
    // top-level.
    EXPECT_EQ(GetAncestor(about, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetLastActivePopup(main), about);

    // Activating the owner brings its owned window along above it.
    SetWindowPos(main, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // main was pushed to the bottom first, so this checks that activating it raises about to the
    // very top of the walk.
    SetActiveWindow(main);
    EXPECT_EQ(topLevelWalk().front(), about);
    EXPECT_EQ(GetLastActivePopup(main), main);

    // Destroying the owner takes what it owns.
    DestroyWindow(main);
    // Only main was destroyed, yet about is gone too.
    EXPECT_FALSE(IsWindow(about));
}

TEST_F(TreeTest, PropertiesAreKeptPerWindowByNameInAnyCase) {
    HWND window = createTop("Props", WS_POPUP, 0, 0, 10, 10);
    HWND other = createTop("Other", WS_POPUP, 0, 0, 10, 10);
    auto value = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x1234));
    // The value is stored under "Lumiset"; the lookups below use other case forms of the name.
    EXPECT_TRUE(SetPropA(window, "Lumiset", value));
    EXPECT_EQ(GetPropA(window, "LUMISET"), value);
    // Properties belong to one window, so the same name on other finds nothing.
    EXPECT_EQ(GetPropA(other, "Lumiset"), nullptr);
    EXPECT_EQ(GetPropA(window, "Other"), nullptr);
    // RemovePropA answers the value it took out, so a second removal of the same name answers
    // null.
    EXPECT_EQ(RemovePropA(window, "lumiset"), value);
    EXPECT_EQ(GetPropA(window, "Lumiset"), nullptr);
    EXPECT_EQ(RemovePropA(window, "Lumiset"), nullptr);
    EXPECT_FALSE(SetPropA(reinterpret_cast<HWND>(0x7FFF0000), "x", value));
}

TEST_F(TreeTest, TextGoesThroughTheProcedureAndFindWindowMatchesTitleAndClassExactly) {
    HWND window = createTop("Vistrel", WS_POPUP, 0, 0, 10, 10);
    char text[64];
    // The answer counts the copied characters without the terminator: "Vistrel" gives 7.
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 7);
    EXPECT_STREQ(text, "Vistrel");
    // A 4-byte buffer holds 3 characters plus the terminator, giving "Vis" and answering 3.
    EXPECT_EQ(GetWindowTextA(window, text, 4), 3) << "truncated and terminated";
    EXPECT_STREQ(text, "Vis");
    EXPECT_EQ(FindWindowA(nullptr, "Vistrel"), window);
    // The class name matches in any case: "vistrelrecording" finds a window of the class
    // registered as "VistrelRecording".
    EXPECT_EQ(FindWindowA("vistrelrecording", "Vistrel"), window);
    EXPECT_EQ(FindWindowA(nullptr, "vistrel"), nullptr) << "the title compares exactly";
    EXPECT_EQ(FindWindowA("NoSuchClass", nullptr), nullptr);

    ASSERT_TRUE(SetWindowTextA(window, "Renamed"));
    EXPECT_EQ(GetWindowTextLengthA(window), 7);
    EXPECT_EQ(FindWindowA(nullptr, "Vistrel"), nullptr);
    EXPECT_EQ(FindWindowA(nullptr, "Renamed"), window);
    // The rename reaches the window procedure as exactly one WM_SETTEXT, which is why the journal
    // holds it.
    ASSERT_EQ(journal().deliveriesOf(WM_SETTEXT).size(), 1u);

    // A child window is never found, whatever its title.
    HWND child = CreateWindowExA(0, kRecordingClass, "Hidden title", WS_CHILD, 0, 0, 1, 1, window,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // FindWindowA passes over child windows, so the child's own title finds nothing.
    EXPECT_EQ(FindWindowA(nullptr, "Hidden title"), nullptr);
    EXPECT_GT(GetClassNameA(child, text, sizeof text), 0);
    EXPECT_STREQ(text, kRecordingClass);
}

TEST_F(TreeTest, SubclassingTakesEffectForTheNextMessageAndCallWindowProcReachesTheOld) {
    HWND window = createTop("Subclass", WS_POPUP, 0, 0, 10, 10);
    // previous and seen are static because the lambda must capture nothing to turn into a WNDPROC
    // through unary +, yet it still has to reach both.
    static WNDPROC previous = nullptr;
    static int seen = 0;
    // Statics outlive one run of the test, so the count is reset on every run.
    seen = 0;
    auto subclass = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == kEcho) {
            ++seen;
        }
        // Every message, not only kEcho, goes on to the old procedure, so the window still behaves
        // as a recording window.
        return CallWindowProcA(previous, hwnd, message, wParam, lParam);
    };
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+subclass)));
    ASSERT_NE(previous, nullptr);
    // kEcho 21 passes through the subclass, which counts it once, and then through recordingProc,
    // which answers 21 * 2 = 42.
    EXPECT_EQ(SendMessageA(window, kEcho, 21, 0), 42);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 77), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 77);
    // registerOnce leaves cbWndExtra at zero, so index 64 is out of range: the call answers 0 and
    // sets ERROR_INVALID_INDEX.
    EXPECT_EQ(GetWindowLongPtrA(window, 64), 0) << "no extra bytes";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

} // namespace
} // namespace usertest
