// Notification queues of the windows that registered an event with the driver. Plain state:
// the caller serialises access and signals the events it is handed once it has let go of its
// lock, so that a waiter woken by the signal finds the queue already updated.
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
    // A real driver keeps a small fixed table; past these the oldest notice is dropped and
    // further windows are refused.
    static constexpr std::size_t kMaxWindows = 64;
    static constexpr std::size_t kMaxQueue = 32;

    static bool isKind(std::uint32_t kind);

    // Registers (or re-registers) a window with its event, on behalf of an open file. A window
    // registered again keeps its enabled kinds and pending notices under the new event.
    // False when the table is full.
    bool add(std::uint32_t window, EventRef event, std::uint64_t owner,
             std::vector<EventRef>& toSignal);
    void remove(std::uint32_t window);
    // Forgets every window that the file registered (the file was closed).
    void removeOwner(std::uint64_t owner);
    bool registered(std::uint32_t window) const;

    // False for a window not registered or a kind that is not one of the two.
    bool enable(std::uint32_t window, std::uint32_t kind);

    // The oldest pending notice; its event is signalled again when more remain.
    std::optional<Notice> take(std::uint32_t window, std::vector<EventRef>& toSignal);

    // Queues a notice for every window that enabled its kind.
    void post(Notice notice, std::vector<EventRef>& toSignal);

    std::size_t pending(std::uint32_t window) const;
    std::size_t windowCount() const { return windows_.size(); }

  private:
    struct Window {
        EventRef event;
        std::uint64_t owner = 0;
        bool shutter = false;
        bool direction = false;
        std::deque<Notice> queue;
    };
    std::map<std::uint32_t, Window> windows_;
};

} // namespace glimmercam
