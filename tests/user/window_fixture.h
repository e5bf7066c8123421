// A fixture for window manager tests: test classes whose procedures record every message they
// get, with the thread that ran them.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fresh_root.h"
#include "win/kernel.h"
#include "win/user.h"

namespace usertest {

struct Delivery {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD threadId;
};

// Messages of this test program's own.
constexpr UINT kEcho = WM_USER + 100;  // answers wParam * 2
constexpr UINT kRelay = WM_USER + 101; // sends on to the window in lParam, see the relay class

class Journal {
  public:
    void add(const Delivery& delivery);
    std::vector<Delivery> all() const;
    // The messages a window got, in order.
    std::vector<UINT> messagesOf(HWND window) const;
    std::vector<Delivery> deliveriesOf(UINT message) const;
    void clear();

    // What WM_CREATE saw, with its strings copied.
    struct Creation {
        CREATESTRUCTA create;
        std::string name;
        std::string className;
    };
    void setCreation(const CREATESTRUCTA& create);
    Creation creation() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Delivery> deliveries_;
    Creation creation_{};
};

Journal& journal();

// A test's own answer to a message of one window of the recording classes: a value answers
// the message, none leaves it to the class's usual handling. Cleared before every test.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void onMessage(HWND window, Handler handler);
void clearHandlers();

// Records and otherwise leaves everything to DefWindowProcA.
inline constexpr const char* kRecordingClass = "VistrelRecording";
// Records, and ends the thread's message loop when destroyed.
inline constexpr const char* kQuitOnDestroyClass = "VistrelQuitOnDestroy";
// Records, and refuses WM_CREATE.
inline constexpr const char* kRefusingClass = "VistrelRefusing";
// kRelay with wParam n > 0 sends kRelay n - 1 on to the window in lParam (naming itself as
// the next target) and answers that result plus 1; n = 0 answers 100.
inline constexpr const char* kRelayClass = "VistrelRelay";

class WindowTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    HWND create(const char* className = kRecordingClass, HWND parent = nullptr,
                LPVOID param = nullptr, const char* title = "Test");
    // A top-level window at a screen place, or a child at a place in its parent's client area.
    HWND createTop(const char* title, DWORD style, int x, int y, int width, int height,
                   HWND owner = nullptr);
    HWND createChild(HWND parent, int id, DWORD style, int x, int y, int width, int height,
                     DWORD exStyle = 0);
};

// Dispatches until GetMessageA answers 0; answers the quit code.
WPARAM runLoop();
// Takes and dispatches whatever is queued; answers how many messages there were.
int pump();

} // namespace usertest
