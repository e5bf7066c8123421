// What the window system tells the accessibility bridge. The calls cost a look-up while no
// bridge listens; with one, they only queue the change for the bridge's own thread, so they are
// safe under the window manager's lock and never wait.
#pragma once

#include "win/windef.h"

namespace platform::access {

enum class Change : unsigned char {
    Focus,     // the window took the focus of its thread (null: the focus left every window)
    Value,     // a slider's position
    State,     // checked, selected page, enabled
    TopLevel,  // a top-level window was shown, hidden, activated or retitled
    Selection, // the current item of a list the window draws itself moved
    Items,     // the items of such a list changed
    Destroyed, // the window is gone
};

class ChangeListener {
  public:
    virtual void changed(HWND window, Change change) = 0;

  protected:
    ~ChangeListener() = default;
};

void notify(HWND window, Change change);

// The bridge listens while it runs; null stops it.
void listen(ChangeListener* listener);

// A top-level window is on the screen: the bridge starts if the program offered it.
void windowShown();

} // namespace platform::access
