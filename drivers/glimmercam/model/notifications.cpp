#include "notifications.h"

#include <algorithm>

#include "glimmercam/protocol.h"

namespace glimmercam {
namespace {

void signal(const EventRef& event) {
    if (event) {
        event->signal();
    }
}

bool isDirection(const Notice& notice) {
    return notice.kind == kNotifyDirection;
}

} // namespace

bool Notifications::isKind(std::uint32_t kind) {
    return kind == kNotifyShutter || kind == kNotifyDirection;
}

bool Notifications::add(std::uint32_t window, EventRef event, std::uint64_t owner) {
    auto it = windows_.find(window);
    if (it == windows_.end()) {
        if (windows_.size() >= kMaxWindows) {
            return false;
        }
        it = windows_.emplace(window, Window{}).first;
    }
    it->second.event = std::move(event);
    it->second.owner = owner;
    if (!it->second.queue.empty()) {
        signal(it->second.event);
    }
    return true;
}

void Notifications::remove(std::uint32_t window) {
    windows_.erase(window);
}

void Notifications::removeOwner(std::uint64_t owner) {
    std::erase_if(windows_, [owner](const auto& entry) { return entry.second.owner == owner; });
}

bool Notifications::registered(std::uint32_t window) const {
    return windows_.count(window) != 0;
}

bool Notifications::enable(std::uint32_t window, std::uint32_t kind) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !isKind(kind)) {
        return false;
    }
    (kind == kNotifyShutter ? it->second.shutter : it->second.direction) = true;
    return true;
}

std::optional<Notice> Notifications::take(std::uint32_t window) {
    auto it = windows_.find(window);
    if (it == windows_.end() || it->second.queue.empty()) {
        return std::nullopt;
    }
    const Notice notice = it->second.queue.front();
    it->second.queue.pop_front();
    // The event is auto-reset: the read that consumed the signal must leave it set again
    // while anything is still waiting to be read.
    if (!it->second.queue.empty()) {
        signal(it->second.event);
    }
    return notice;
}

void Notifications::post(Notice notice) {
    for (auto& [window, entry] : windows_) {
        const bool wanted = notice.kind == kNotifyShutter ? entry.shutter : entry.direction;
        if (!wanted) {
            continue;
        }
        auto& queue = entry.queue;
        if (isDirection(notice)) {
            std::erase_if(queue, isDirection);
        }
        if (queue.size() >= kMaxQueue) {
            // At most one direction notice waits, so a full queue always has a press to drop.
            const auto oldest = std::find_if_not(queue.begin(), queue.end(), isDirection);
            queue.erase(oldest);
            ++dropped_;
        }
        queue.push_back(notice);
        signal(entry.event);
    }
}

std::size_t Notifications::pending(std::uint32_t window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.queue.size();
}

} // namespace glimmercam
