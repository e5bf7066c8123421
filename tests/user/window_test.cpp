// Window classes, creation and destruction.
#include <cctype>
#include <set>
#include <string>

#include "window_fixture.h"

namespace usertest {
namespace {

using WindowLifeTest = WindowTest;

// Treats the handle as an integer, for the range checks and as a set key.
std::uintptr_t valueOf(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

TEST_F(WindowLifeTest, CreationHandsItsParametersToCreateAndTheWindowBelongsToTheCaller) {
    HWND parent = create();
    ASSERT_NE(parent, nullptr);
    int marker = 0;
    // The class name is lowercased here to show that lookup ignores case. The extended style value
    // should reach WM_CREATE unchanged.
    HWND child = CreateWindowExA(0x20, "vistrelrecording", "Child", WS_CHILD | WS_VISIBLE, 3, 4, 30,
                                 40, parent, nullptr, nullptr, &marker);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child, parent);
    EXPECT_LT(valueOf(child), 0x80000000u) << "handles travel as 32-bit values";

    // The snapshot comes from the child's WM_CREATE, the latest one recorded.
    const auto creation = journal().creation();
    EXPECT_EQ(creation.create.lpCreateParams, &marker);
    EXPECT_EQ(creation.create.hwndParent, parent);
    EXPECT_EQ(creation.name, "Child");
    // className is the string as the caller passed it, not the registered spelling.
    EXPECT_EQ(creation.className, "vistrelrecording");
    EXPECT_EQ(static_cast<DWORD>(creation.create.style), WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(creation.create.dwExStyle, 0x20u);
    EXPECT_EQ(creation.create.x, 3);
    EXPECT_EQ(creation.create.y, 4);
    EXPECT_EQ(creation.create.cx, 30);
    EXPECT_EQ(creation.create.cy, 40);
    // Created hidden, told its size and place, then shown because it asked to be visible.
    EXPECT_EQ(journal().messagesOf(child),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                 WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE);

    EXPECT_TRUE(IsWindow(child));
    DWORD process = 0;
    // The window belongs to the thread and process that created it.
    EXPECT_EQ(GetWindowThreadProcessId(child, &process), GetCurrentThreadId());
    EXPECT_EQ(process, GetCurrentProcessId());
    DestroyWindow(parent);
}

TEST_F(WindowLifeTest, CreateAnsweringMinusOneFailsTheCreation) {
    EXPECT_EQ(create(kRefusingClass), nullptr);
    const auto deliveries = journal().all();
    ASSERT_FALSE(deliveries.empty());
    // Creation returned null, so the journal's first delivery, the WM_NCCREATE, is the only way to
    // learn the refused handle.
    const HWND refused = deliveries.front().window;
    EXPECT_EQ(journal().messagesOf(refused),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(refused));
    // Posting to the dead handle fails with ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_FALSE(PostMessageA(refused, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowLifeTest, ClassesAreFoundByNameInAnyCaseOrByAtomAndNotRegisteredTwice) {
    // Classes live as long as the process: a fresh name each time the test runs in it.
    static int run = 0;
    const std::string name = "VistrelLifeClass" + std::to_string(run++);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = name.c_str();
    const ATOM atom = RegisterClassA(&windowClass);
    ASSERT_NE(atom, 0);

    // An uppercased copy of the name must clash with the registered name.
    std::string shouted = name;
    for (char& c : shouted) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    windowClass.lpszClassName = shouted.c_str();
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    // MAKEINTATOM lets the atom take the place of the class name.
    HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom), "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    EXPECT_TRUE(IsWindow(byAtom));
    DestroyWindow(byAtom);

    // A class with no procedure is refused with ERROR_INVALID_PARAMETER.
    windowClass.lpszClassName = "VistrelNoProcedure";
    windowClass.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowLifeTest, CreationFailsForAnUnknownClassOrParent) {
    EXPECT_EQ(create("VistrelNoSuchClass"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(create(kRecordingClass, reinterpret_cast<HWND>(0x7FFF0000)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // SetUp emptied the journal, so an empty journal shows that neither failed attempt reached a
    // procedure.
    EXPECT_TRUE(journal().all().empty()) << "no procedure runs for a window never made";
}

TEST_F(WindowLifeTest, DestroyReachesTheWindowFirstThenItsDescendantsAndTakesThemAll) {
    HWND top = create();
    HWND child = create(kRecordingClass, top);
    HWND grandchild = create(kRecordingClass, child);
    HWND sibling = create(kRecordingClass, top);
    // The journal is cleared so messagesOf lists only the destruction messages.
    journal().clear();

    EXPECT_TRUE(DestroyWindow(top));
    const auto deliveries = journal().deliveriesOf(WM_DESTROY);
    ASSERT_EQ(deliveries.size(), 4u);
    // Only the top window's place is pinned; the order among its descendants is left open.
    EXPECT_EQ(deliveries.front().window, top);
    for (HWND window : {top, child, grandchild, sibling}) {
        EXPECT_EQ(journal().messagesOf(window), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // A destroyed handle has no owning thread, so the call answers 0.
    EXPECT_EQ(GetWindowThreadProcessId(top, nullptr), 0u);
}

TEST_F(WindowLifeTest, CloseLeftToTheDefaultProcedureDestroysTheWindow) {
    HWND window = create();
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    // No show or position-change messages appear, because create() does not ask for WS_VISIBLE.
    EXPECT_EQ(journal().messagesOf(window),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_CLOSE, WM_DESTROY,
                                 WM_NCDESTROY}));
}

TEST_F(WindowLifeTest, HandlesOfDestroyedWindowsAreNotHandedOutAgain) {
    std::set<std::uintptr_t> seen;
    // 2000 create-and-destroy cycles; the set catches any handle value that comes back.
    for (int i = 0; i < 2000; ++i) {
        HWND window = create();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(seen.insert(valueOf(window)).second) << "handle reused: " << window;
        EXPECT_LT(valueOf(window), 0x80000000u);
        DestroyWindow(window);
    }
}

} // namespace
} // namespace usertest
