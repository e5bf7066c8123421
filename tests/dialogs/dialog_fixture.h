// A small dialog for driving the dialog manager and the controls with injected input, and a
// dialog procedure that records what reaches the dialog.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "support/fresh_root.h"
#include "win/commctrl.h"
#include "win/kernel.h"

namespace dialogtest {

// The controls of the test dialog, in template (tab) order.
enum : WORD {
    kSlider = 101,
    kValueBox = 102, // read-only, no tab stop, as the panel's value boxes
    kEntry = 103,    // an edit with a tab stop
    kFirstRadio = 111,
    kSecondRadio = 112,
    kThirdRadio = 113,
    kLabel = 120,
    kTabs = 130,
};

// What reached the dialog: the message, and for notifications their code, stage and item.
struct Event {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT code = 0;   // WM_NOTIFY's code, WM_COMMAND's high word
    UINT id = 0;     // the control
    DWORD stage = 0; // NM_CUSTOMDRAW's draw stage
    DWORD_PTR item = 0;
    int position = -1; // a trackbar's position when it notified
};

class DialogTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The test dialog, modeless and shown, at the screen's origin.
    HWND createDialog(DWORD extraStyle = 0);
    // Another template, modeless and shown, with the same recording procedure.
    HWND createDialog(const DialogTemplate& dialogTemplate);
    // Runs the test dialog modally; `whileRunning` is called from inside the modal loop (a
    // posted message starts it), where it injects input or posts more.
    INT_PTR runModal(std::function<void(HWND dialog)> whileRunning, HWND owner = nullptr);

    HWND item(int id) const { return GetDlgItem(dialog, id); }
    // Takes and handles every queued message (paints included) through the dialog manager.
    void pump();
    // The centre of a control, or of a rectangle in its client area, on the screen.
    static POINT centreOf(HWND control);
    static POINT screenPoint(HWND control, const RECT& clientRect);
    void click(HWND control);

    std::vector<Event> events(UINT message) const;
    std::vector<Event> notifications(UINT code) const;
    std::vector<Event> commands(UINT id, UINT code) const;
    void clearEvents() { events_.clear(); }

    // The dialog procedure's answer to a message before its recording default; a value ends
    // the message there (DWLP_MSGRESULT set to it).
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;
    // What the dialog answers to a trackbar's NM_CUSTOMDRAW at the given stage.
    std::function<LRESULT(DWORD stage)> customDrawAnswer = [](DWORD) { return CDRF_DODEFAULT; };
    // Whether WM_INITDIALOG asks for the default focus.
    BOOL initAnswer = TRUE;
    // What WM_INITDIALOG saw.
    HWND initFocus = nullptr;
    LPARAM initParam = 0;

    HWND dialog = nullptr;

  private:
    // Timers (a trackbar's repeat) come only when a test lets time pass.
    platform::ScopedVirtualClock clock_;

    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void record(UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<Event> events_;
    std::function<void(HWND)> whileRunning_;
};

// The template of the test dialog: 200 x 120 dialog units in 8-point "MS Shell Dlg" (base
// units 6 x 13).
const DialogTemplate& testTemplate();

// Message that starts a test's work from inside a modal loop.
constexpr UINT kRunTest = WM_APP + 1;

} // namespace dialogtest
