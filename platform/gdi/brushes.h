// Brushes as the platform keeps them: a solid colour per handle, the system colour brushes
// among them. Drawing asks here what colour a brush paints.
#pragma once

#include <map>
#include <mutex>
#include <optional>

#include "win/user.h"

namespace platform::gdi {

class Brushes {
  public:
    HBRUSH create(COLORREF colour);
    HBRUSH system(int index);
    // False for a handle that is no brush; a system brush stays.
    bool destroy(HBRUSH brush);
    // The colour a brush paints; a class background may also name a system colour as its
    // index plus one.
    std::optional<COLORREF> colourOf(HBRUSH brush) const;

  private:
    struct Brush {
        COLORREF colour;
        bool system;
    };

    mutable std::mutex mutex_;
    std::map<std::uintptr_t, Brush> brushes_;
    std::map<int, HBRUSH> systemBrushes_;
    std::uintptr_t next_ = 0;
};

Brushes& brushes();

} // namespace platform::gdi
