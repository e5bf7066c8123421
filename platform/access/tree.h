// The accessible objects of the process's windows, made on first request and kept until the
// window goes. Used on the bridge's thread only.
#pragma once

#include <atk/atk.h>

#include <map>
#include <vector>

#include "win/windef.h"

namespace platform::access {

class Tree {
  public:
    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree();

    AtkObject* root();
    // The window's object (owned by the tree), made now if need be; null for no window.
    AtkObject* objectFor(HWND window);
    AtkObject* existing(HWND window) const;
    // The window went: its object turns defunct and leaves the tree.
    void forget(HWND window);
    // Drops every object, as the bridge stops.
    void clear();

    // Which window has the focus and which top-level window is active, as the window system
    // last told.
    HWND focus = nullptr;
    HWND active = nullptr;
    std::vector<HWND> shown;

  private:
    AtkObject* root_ = nullptr;
    std::map<HWND, AtkObject*> objects_;
};

// The tree of the running bridge (the platform instance holds it).
Tree& tree();

} // namespace platform::access
