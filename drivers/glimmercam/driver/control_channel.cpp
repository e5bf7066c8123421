/*
 * Binds a Unix stream socket at the path and starts one thread that serves every client from a
 * single poll loop. A stale socket file is cleared only when nothing answers on it. Each round the
 * loop polls the stop pipe, the listener (only while under kMaxClients) and every client. Bytes
 * read go through the client's LineReader, each complete line's reply is queued in `unsent`, and
 * queued replies are written without blocking. The destructor wakes the loop through the stop pipe
 * and joins it before touching clients_, so only one thread ever uses that list.
 */
#include "driver/control_channel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/clock.h"

namespace glimmercam {
namespace {

// Replies a client has not taken yet; past this it is not reading them and is dropped.
constexpr std::size_t kMaxUnsent = 64 * 1024;
// Under a virtual clock time moves when the test says so: look at it this often.
constexpr int kVirtualTimeLookMs = 10;

// Fails when the path plus its terminating null does not fit in sun_path; where sun_path holds 108
// bytes, 107 characters is the longest path accepted.
bool fillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// True when a process answers at the path.
bool someoneListens(const sockaddr_un& address) {
    // Any failure, including failing to create the probe socket, counts as nobody listening, which
    // lets the caller unlink the file.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return false;
    }
    const bool live =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return live;
}

std::uint64_t nowMs() {
    return platform::clock().nowMs();
}

// SO_PEERCRED gives the credentials of the process that connected; if getsockopt fails, the peer
// is treated as another user and refused.
bool sameUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::geteuid();
}

} // namespace

ControlChannel::ControlChannel(std::filesystem::path path, Handler handler)
    : path_(std::move(path)), handler_(std::move(handler)) {
    sockaddr_un address;
    if (!fillAddress(path_, address)) {
        return;
    }
    // The stop pipe is the only way the destructor can wake a poll that may be waiting with no
    // timeout; the destructor closes it even when the socket setup below fails.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    stopRead_ = fds[0];
    stopWrite_ = fds[1];
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return;
    }
    auto bindIt = [&] {
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    };
    bool bound = bindIt();
    // The file is unlinked only when bind reports it in use and a probe connect finds no listener;
    // if another live channel answers, listener_ stays -1 and listening() is false.
    if (!bound && errno == EADDRINUSE && !someoneListens(address)) {
        // Left behind by a process that ended without unloading its driver.
        ::unlink(address.sun_path);
        bound = bindIt();
    }
    if (!bound || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    listener_ = fd;
    // Started only once listener_ is set, since run polls it from the first round.
    thread_ = std::thread([this] { run(); });
}

// The byte written makes fds[0] readable, and run returns before looking at any client; the socket
// path is removed only by an instance that bound it.
ControlChannel::~ControlChannel() {
    if (thread_.joinable()) {
        const char stop = 's';
        (void)!::write(stopWrite_, &stop, 1);
        thread_.join();
    }
    clients_.clear();
    if (listener_ >= 0) {
        ::close(listener_);
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    for (int fd : {stopRead_, stopWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// With no clients it waits without limit, since only the stop pipe or a new connection matters.
// Otherwise it waits until the earliest idle deadline: for lastHeard 1000 and 1500 at now 2200,
// soonest is 3000 and the timeout is 800 ms, capped at kIdleMs.
int ControlChannel::pollTimeout(std::uint64_t now) const {
    if (clients_.empty()) {
        return -1;
    }
    if (platform::clock().isVirtual()) {
        return kVirtualTimeLookMs;
    }
    std::uint64_t soonest = ~std::uint64_t{0};
    for (const Client& client : clients_) {
        soonest = std::min(soonest, client.lastHeard + kIdleMs);
    }
    return soonest <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(soonest - now, kIdleMs));
}

void ControlChannel::run() {
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({stopRead_, POLLIN, 0});
        // At the cap, new clients wait in the backlog until a place is free.
        fds.push_back({clients_.size() < kMaxClients ? listener_ : -1, POLLIN, 0});
        for (const Client& client : clients_) {
            // A closing client is polled only for writing; poll still reports POLLHUP and POLLERR
            // even when it asks for no events.
            const short events = static_cast<short>((client.closing ? 0 : POLLIN) |
                                                    (client.unsent.empty() ? 0 : POLLOUT));
            fds.push_back({client.socket.get(), events, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), pollTimeout(nowMs()));
        // On EINTR the round still runs, with no events, so idle clients are still timed out.
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if (fds[0].revents != 0) {
            return; // asked to stop
        }
        const std::uint64_t now = nowMs();
        // Clients are looked at in the order polled; new ones join after them.
        std::vector<Client> kept;
        for (std::size_t i = 0; i < clients_.size(); ++i) {
            Client& client = clients_[i];
            const short revents = ready > 0 ? fds[i + 2].revents : 0;
            bool keep = true;
            // Nothing is read once a client is closing, so bytes after end of file or after a
            // too-long line are never looked at.
            if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !client.closing) {
                keep = receive(client, now);
            }
            if (keep && !client.unsent.empty()) {
                keep = send(client, now);
            }
            if (keep && client.closing && client.unsent.empty()) {
                keep = false;
            }
            // lastHeard advances on received data and on bytes sent; with kIdleMs 2000, lastHeard
            // 5000 and now 7000, the client is dropped.
            if (keep && now - client.lastHeard >= kIdleMs) {
                keep = false; // silent too long, or not taking its replies
            }
            if (keep) {
                kept.push_back(std::move(client));
            }
        }
        clients_ = std::move(kept);
        // Accepting after compaction makes the kMaxClients count current; the listener entry was
        // -1 at the cap, so its revents are then 0.
        if (ready > 0 && fds[1].fd >= 0 && fds[1].revents != 0) {
            accept(now);
        }
    }
}

// Takes every waiting connection until accept4 fails, as it does once the nonblocking backlog is
// empty, or until the cap is reached.
void ControlChannel::accept(std::uint64_t now) {
    while (clients_.size() < kMaxClients) {
        Client client;
        client.socket =
            UniqueFd(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (client.socket.get() < 0) {
            return; // none left waiting (or one gave up before it was taken)
        }
        client.lastHeard = now;
        if (!sameUser(client.socket.get())) {
            client.unsent = "error: permission denied\n";
            client.closing = true;
        }
        // Sent at once: a refused client is not kept waiting for the next round.
        if (!client.unsent.empty() && !send(client, now)) {
            // A client whose first send failed is not kept.
            continue;
        }
        // A refused client whose whole error line went out in one send is not kept at all.
        if (client.closing && client.unsent.empty()) {
            continue;
        }
        clients_.push_back(std::move(client));
    }
}

// Transient errors keep the client. At end of file it stays only while replies are owed. It is
// dropped once its queue passes kMaxUnsent (65536 bytes).
bool ControlChannel::receive(Client& client, std::uint64_t now) {
    char chunk[512];
    const ssize_t n = ::recv(client.socket.get(), chunk, sizeof chunk, 0);
    if (n < 0) {
        return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    }
    if (n == 0) {
        // The client has said all it will: what it is owed is still sent.
        client.closing = true;
        return !client.unsent.empty();
    }
    client.lastHeard = now;
    std::vector<std::string> lines;
    const auto result =
        client.reader.feed(std::string_view(chunk, static_cast<std::size_t>(n)), lines);
    for (const std::string& line : lines) {
        // Replies are queued in the order the lines came, each ended with a newline, and the
        // handler runs on this thread.
        client.unsent += handler_(line) + "\n";
    }
    // Lines completed before the too-long one are still answered; the error line follows them, and
    // reading stops.
    if (result == LineReader::Result::TooLong) {
        client.unsent += "error: line too long\n";
        client.closing = true;
    }
    return client.unsent.size() <= kMaxUnsent;
}

// One nonblocking send per call, and a partial write leaves the rest for a later POLLOUT round.
// MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of a signal. lastHeard moves only
// when bytes go out, so a client that never reads reaches kIdleMs.
bool ControlChannel::send(Client& client, std::uint64_t now) {
    const ssize_t n = ::send(client.socket.get(), client.unsent.data(), client.unsent.size(),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
        return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    }
    if (n > 0) {
        client.unsent.erase(0, static_cast<std::size_t>(n));
        client.lastHeard = now;
    }
    return true;
}

} // namespace glimmercam
