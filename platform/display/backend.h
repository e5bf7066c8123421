// The display backend: where top-level windows are presented and where input comes from.
// Headless (tests, and until a real display is chosen) it keeps what it would present and
// takes input from injection; a real display later shows the surfaces and reads its device
// events, handing them to the window manager through deliverInput.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/window_image.h"
#include "win/user.h"

namespace platform::display {

enum class InputKind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    POINT point{};  // screen coordinates (mouse)
    int button = 0; // 0 left, 1 right, 2 middle
    int delta = 0;  // wheel
    UINT virtualKey = 0;
};

// What a top-level window is to the desktop: an ordinary window, a tool window (a palette or a
// status window: kept above, out of task bars, never given the focus unasked) or a pop-up menu
// (placed by the program alone, taking the pointer while it is open).
enum class SurfaceKind { Normal, Tool, Menu };

// What the display shows of one top-level window.
struct SurfaceState {
    SurfaceKind kind = SurfaceKind::Normal;
    HWND window = nullptr;
    std::string title;
    RECT rect{};
    bool visible = false;
    bool iconic = false;
    bool active = false;
    HICON smallIcon = nullptr;
    HICON bigIcon = nullptr;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // A top-level window was created, shown, hidden, moved, sized, retitled or re-iconed.
    virtual void surfaceChanged(const SurfaceState& state) = 0;
    virtual void surfaceDestroyed(HWND window) = 0;
    // Pixels of the window's image changed in `area` (window coordinates: 0,0 is the top left
    // of the frame). Called from any thread that draws: a window's thread after painting, a
    // streaming thread after a video frame. Headless keeps the image only.
    virtual void surfacePainted(HWND window, const RECT& area) = 0;
    // Surfaces with the top of the Z order first.
    virtual std::vector<SurfaceState> surfaces() const = 0;
    // An input event from the device (or a test); answers whether a window took it.
    virtual bool input(const InputEvent& event) = 0;
    // A move of the window by the caption's drag (from `pointer`, the left button down) or by
    // the keyboard, handed to the desktop's window manager. False when there is none to take
    // it: the platform moves the window itself.
    virtual bool beginWindowMove(HWND, POINT, bool /*byKeyboard*/) { return false; }
    // Device pixels per logical pixel (see display_scale.h); window images are that much larger
    // than their windows and drawn through a cairo device scale.
    virtual int scale() const { return 1; }
    // Memory for a window image of that size that the display presents from without copying;
    // null where it has none (headless, a remote X server), and the image keeps its own.
    virtual std::unique_ptr<ImageMemory> imageMemory(int width, int height) {
        (void)width;
        (void)height;
        return nullptr;
    }
};

Backend& backend();

// The window manager's side: routes an event to the thread that will read it.
bool deliverInput(const InputEvent& event);
// The close button of the desktop's frame: WM_SYSCOMMAND SC_CLOSE posted to the window.
bool deliverCloseRequest(HWND window);
// The desktop gave the keyboard to a window of another program: the window stops being active.
void deliverDeactivation(HWND window);

} // namespace platform::display
