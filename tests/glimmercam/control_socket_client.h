// A client of the camera's control channel for tests: connects, sends, and reads reply lines,
// waiting for the channel's thread with a generous real-time guard so that a fault fails the
// test instead of hanging it.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace glimmercam::testing {

class ControlClient {
  public:
    static constexpr int kGuardMs = 20000;

    explicit ControlClient(const std::filesystem::path& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&address),
                                           sizeof address) == 0;
    }
    ~ControlClient() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    bool connected() const { return connected_; }

    // One write, so that the channel reads it all at once.
    bool send(const std::string& text) {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }
    // The next reply line without its newline; nothing when the channel closed the connection.
    std::optional<std::string> line() {
        std::string text;
        char c = 0;
        while (wait() && ::recv(fd_, &c, 1, 0) == 1) {
            if (c == '\n') {
                return text;
            }
            text += c;
        }
        return std::nullopt;
    }
    // True once the channel has closed its end.
    bool closedByChannel() {
        char c = 0;
        return wait() && ::recv(fd_, &c, 1, 0) <= 0;
    }

  private:
    bool wait() {
        pollfd p{fd_, POLLIN, 0};
        int n;
        while ((n = ::poll(&p, 1, kGuardMs)) < 0 && errno == EINTR) {
        }
        return n > 0;
    }

    int fd_;
    bool connected_ = false;
};

} // namespace glimmercam::testing
