// The window classes registered in the process, by name (any case) and by atom.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "user/window.h"

namespace platform::user {

class WindowClasses {
  public:
    // Answers the class atom, or 0 with the last error set.
    ATOM add(const WNDCLASSA& info, HICON smallIcon = nullptr);
    // A name or an atom given through MAKEINTATOM; null when no such class exists.
    std::shared_ptr<const WindowClass> find(LPCSTR nameOrAtom) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const WindowClass>> byName_;
    ATOM nextAtom_ = 0xC000;
};

WindowClasses& windowClasses();

} // namespace platform::user
