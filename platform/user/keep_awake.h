// The keep-awake request of all threads combined, for the desktop bridge that turns it into
// inhibitors.
#pragma once

#include <functional>

namespace platform::session {

struct KeepAwake {
    bool display = false;
    bool system = false;
    bool operator==(const KeepAwake&) const = default;
};

KeepAwake keepAwake();
// Heard on the thread whose request changed the combination; null stops it.
void setKeepAwakeListener(std::function<void(KeepAwake)> listener);

} // namespace platform::session
