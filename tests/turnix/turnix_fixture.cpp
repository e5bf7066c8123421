/*
 * Loads the thumb-wheel library for each test, binds its entry points, and stands up a popup
 * window playing the program's dialog. The window's procedure appends every registered message it
 * receives to one shared vector. SetUp loads and binds, creates the window, points `received` at
 * that vector and pumps. A test then calls openAsProgram, drives input, and reads what arrived
 * through codes(), which pumps first and then drains the vector. TearDown closes any open
 * connection, destroys the window, pumps, detaches `received`, releases held input and frees the
 * library.
 */
#include "turnix_fixture.h"

#include <ostream>

#include "platform/input.h"

namespace turnixtest {
namespace {

constexpr const char* kTargetClass = "TurnixTestTarget";
// Null outside a test, so a message arriving then goes to DefWindowProcA instead of being
// recorded.
std::vector<Code>* received = nullptr;

LRESULT CALLBACK targetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Registered once by the static; RegisterWindowMessageA returns the same id for the same name,
    // so the library's posts and this check agree.
    static const UINT turnix = RegisterWindowMessageA(kTurnixMessageName);
    if (message == turnix && received != nullptr) {
        received->push_back(Code{wParam, lParam});
        // Each recorded message is answered with 1.
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// Google Test calls this to print a Code in failure messages, both values in hex.
void PrintTo(const Code& code, std::ostream* out) {
    *out << "{0x" << std::hex << code.code << ", 0x" << code.data << std::dec << "}";
}

// Each entry holds a pointer into `texts`, and the descriptor points at `entries`' buffer, so both
// vectors must be filled before the descriptor is built.
ListData::ListData(std::vector<std::string> list, DWORD current, DWORD ring)
    : texts(std::move(list)) {
    for (const std::string& text : texts) {
        // Every entry starts enabled (last word 1), with kTurnixEntrySize as its first word.
        entries.push_back(OtListEntry{kTurnixEntrySize, text.c_str(), 0, 1});
    }
    // The last two words are 0 and 0xFFFFFFFF, the same values RawList writes.
    descriptor = OtListDescriptor{kTurnixListSize,
                                  entries.data(),
                                  static_cast<DWORD>(entries.size()),
                                  current,
                                  ring,
                                  caption.c_str(),
                                  0,
                                  0xFFFFFFFFu};
}

// The descriptor holds the five members' c_str pointers; its two trailing fields are 0.
HintData::HintData(std::string hintName) : name(std::move(hintName)) {
    descriptor =
        OtHint{name.c_str(), detail.c_str(), up.c_str(), down.c_str(), confirm.c_str(), 0, 0};
}

// The items form a ring (last argument 1), so the wheel wraps from the last item back to the
// first.
ListData itemList(DWORD current) {
    return ListData({"Brightness", "Help", "Cancel", "Default", "OK", "ShutterSpeed",
                     "WhiteBalance", "Field/Frame", "Sharpness", "Color", "Hue", "Contrast"},
                    current, 1);
}

// Ring 0: the button list stops at its ends, starting on button 0.
ListData buttonList() {
    return ListData({"OK", "Default", "Cancel", "Help"}, 0, 0);
}

// Returns as soon as the thread's queue is empty; it never waits for a message.
void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void TurnixTest::SetUp() {
    // TURNIX_PATH comes from the build, not from this file.
    module = LoadLibraryA(TURNIX_PATH);
    ASSERT_NE(module, nullptr);
    bind();
    // An ASSERT inside bind's lambda returns only from the lambda, so a missing name must be
    // caught here.
    if (HasFatalFailure()) {
        return;
    }

    WNDCLASSA info{};
    info.lpfnWndProc = targetProcedure;
    info.lpszClassName = kTargetClass;
    // A second registration fails, and that result is ignored on purpose.
    RegisterClassA(&info); // already there from an earlier test is fine
    // The program's dialog: top left, active, with the keyboard.
    target = CreateWindowExA(0, kTargetClass, "Vistrel", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40,
                             400, 300, nullptr, nullptr, nullptr, nullptr);
    // The window sits at (40, 40) and measures 400 by 300, so the screen point (100, 100) lies
    // over it.
    ASSERT_NE(target, nullptr);
    SetActiveWindow(target);
    // Static, so `received` stays valid from one test to the next; cleared so each test starts
    // empty.
    static std::vector<Code> codes;
    codes.clear();
    received = &codes;
    pump();
}

void TurnixTest::TearDown() {
    if (connection != 0) {
        close(connection);
    }
    // Destruction messages are pumped while `received` is still set, so anything they produce is
    // recorded.
    DestroyWindow(target);
    pump();
    received = nullptr;
    // Releases keys and buttons a failing test left held down.
    platform::input::reset();
    if (module != nullptr) {
        FreeLibrary(module);
    }
}

void TurnixTest::bind() {
    // Casts each looked-up address to the slot's own pointer type; the ASSERT marks a missing name
    // as a fatal failure.
    auto one = [&](auto& slot, const char* name) {
        slot =
            reinterpret_cast<std::remove_reference_t<decltype(slot)>>(GetProcAddress(module, name));
        ASSERT_NE(slot, nullptr) << name;
    };
    one(open, "OtOpenTurnix");
    one(close, "OtCloseTurnix");
    one(change, "OtChangeStatusWindow");
    one(changeOnShift, "OtChangeStatusWindowOnShift");
    one(defaultItem, "OtChangeListViewDefaultItem");
    one(defaultItemOnShift, "OtChangeListViewDefaultItemOnShift");
    one(launchState, "OtMoveToLaunchState");
}

void TurnixTest::openAsProgram() {
    // The connection value also serves as the status window's handle (see status()).
    connection = open(target, kTurnixModeHint, &emptyHint.descriptor);
    ASSERT_NE(connection, 0u);
    ASSERT_EQ(change(connection, kTurnixModeList, &items.descriptor), 1u);
    ASSERT_EQ(changeOnShift(connection, kTurnixModeList, &buttons.descriptor), 1u);
    pump();
}

HWND TurnixTest::status() const {
    // LongToHandle widens the 32-bit value back into a pointer-sized handle.
    return static_cast<HWND>(LongToHandle(static_cast<LONG>(connection)));
}

POINT TurnixTest::linePoint(int line) const {
    POINT point{20, 22 + 20 * line + 10}; // below the 22-pixel caption, 20 pixels a line
    ClientToScreen(status(), &point);
    return point;
}

POINT TurnixTest::captionPoint() const {
    POINT point{20, 10};
    ClientToScreen(status(), &point);
    return point;
}

std::vector<Code> TurnixTest::codes() {
    pump();
    // Copied before clearing, so the answer survives the clear.
    std::vector<Code> taken = *received;
    received->clear();
    return taken;
}

} // namespace turnixtest
