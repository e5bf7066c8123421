#include "notifications.h"

#include "glimmercam/protocol.h"

namespace glimmercam {

bool Notifications::isKind(std::uint32_t kind) {
    return kind == kNotifyShutter || kind == kNotifyDirection;
}

bool Notifications::add(std::uint32_t window, EventRef event, std::uint64_t owner,
                        std::vector<EventRef>& toSignal) {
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
        toSignal.push_back(it->second.event);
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

std::optional<Notice> Notifications::take(std::uint32_t window, std::vector<EventRef>& toSignal) {
    auto it = windows_.find(window);
    if (it == windows_.end() || it->second.queue.empty()) {
        return std::nullopt;
    }
    const Notice notice = it->second.queue.front();
    it->second.queue.pop_front();
    // The event is auto-reset: the read that consumed the signal must leave it set again
    // while anything is still waiting to be read.
    if (!it->second.queue.empty()) {
        toSignal.push_back(it->second.event);
    }
    return notice;
}

void Notifications::post(Notice notice, std::vector<EventRef>& toSignal) {
    for (auto& [window, entry] : windows_) {
        const bool wanted = notice.kind == kNotifyShutter ? entry.shutter : entry.direction;
        if (!wanted) {
            continue;
        }
        if (entry.queue.size() >= kMaxQueue) {
            entry.queue.pop_front();
        }
        entry.queue.push_back(notice);
        toSignal.push_back(entry.event);
    }
}

std::size_t Notifications::pending(std::uint32_t window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.queue.size();
}

} // namespace glimmercam
