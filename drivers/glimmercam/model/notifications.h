// Notification queues of the windows that registered an event with the driver. Plain state:
// the caller holds its lock across every call, and the events are signalled from inside the
// calls, so under that lock and only while the window has a notice pending. A reader woken by
// the signal therefore always finds something to read.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace glimmercam {

// An event object the driver holds a reference on; signalling it is SetEvent.
class EventObject {
  public:
    virtual ~EventObject() = default;
    virtual void signal() = 0;
};
using EventRef = std::shared_ptr<EventObject>;

struct Notice {
    std::uint32_t kind;
    std::uint32_t value;
};

class Notifications {
  public:
    // A real driver keeps a fixed table; further windows are refused. A window's queue holds
    // more than any burst of presses a person can make; past it the oldest shutter notice is
    // dropped and counted.
    static constexpr std::size_t kMaxWindows = 64;
    static constexpr std::size_t kMaxQueue = 1024;

    static bool isKind(std::uint32_t kind);

    // Registers (or re-registers) a window with its event, on behalf of an open file. A window
    // registered again keeps its enabled kinds and pending notices under the new event.
    // False when the table is full.
    bool add(std::uint32_t window, EventRef event, std::uint64_t owner);
    void remove(std::uint32_t window);
    // Forgets every window that the file registered (the file was closed).
    void removeOwner(std::uint64_t owner);
    bool registered(std::uint32_t window) const;

    // False for a window not registered or a kind that is not one of the two.
    bool enable(std::uint32_t window, std::uint32_t kind);

    // The oldest pending notice; its event is signalled again when more remain.
    std::optional<Notice> take(std::uint32_t window);

    // Queues a notice for every window that enabled its kind. A direction notice takes the
    // place of one still pending: only where the camera faces now matters.
    void post(Notice notice);

    std::size_t pending(std::uint32_t window) const;
    std::size_t windowCount() const { return windows_.size(); }
    // Shutter notices dropped from full queues since the driver started.
    std::uint64_t dropped() const { return dropped_; }

  private:
    struct Window {
        EventRef event;
        std::uint64_t owner = 0;
        bool shutter = false;
        bool direction = false;
        std::deque<Notice> queue;
    };
    std::map<std::uint32_t, Window> windows_;
    std::uint64_t dropped_ = 0;
};

} // namespace glimmercam
