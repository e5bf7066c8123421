// The application object of the framework tests, a small dialog template, and a fixture.
#pragma once

#include <functional>

#include "afx/afx.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "support/fresh_root.h"

namespace afxtest {

// The one application object of this program; a test sets what InitInstance does.
class TestApp : public CWinApp {
  public:
    BOOL InitInstance() override { return init ? init() : FALSE; }
    int ExitInstance() override {
        ++exits;
        return CWinApp::ExitInstance();
    }
    std::function<BOOL()> init;
    int exits = 0;
};

TestApp& app();

enum : WORD {
    kSlider = 201,
    kPreview = 202,
    kValueBox = 203,
    kRadio = 204,
    kTabs = 205,
    kLabel = 206,
};

// 160 x 100 dialog units: a slider, a sunken static, a read-only edit, a radio button, OK,
// Cancel and a tab control, in that (tab) order.
const DialogTemplate& testTemplate();

class AfxTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Takes and handles every queued message as a modeless dialog's loop does.
    static void pump(CWnd* dialog);
    static POINT centreOf(HWND window);

  private:
    platform::ScopedVirtualClock clock_;
};

// Runs `act` from inside the next modal loop of this thread (a posted message starts it).
void whileModal(std::function<void()> act);

} // namespace afxtest
