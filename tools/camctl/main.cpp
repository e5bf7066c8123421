// camctl: hardware events for the camera of a running program on this platform root.
//   camctl turn [0|1]   turn the camera (no argument: the other way)
//   camctl shutter N    press the shutter button with value N
//   camctl scene hold   hold the scene in front of the camera still (frames keep coming)
//   camctl scene run    let it move again
//   camctl status       register dump, power, direction, the scene, shutter presses dropped
//   camctl cameras      the cameras the driver sees, the one in use marked with "*"
//   camctl use CHOICE   drive another camera: auto, simulated, or a device path
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "glimmercam/protocol.h"
#include "platform/root.h"

namespace {

constexpr int kReplyTimeoutMs = 5000;

class Socket {
  public:
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "camctl: %s\n", message.c_str());
    return 1;
}

bool sendAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One line of reply, without its newline; empty when none came.
std::string receiveLine(int fd) {
    std::string line;
    char c;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kReplyTimeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return line;
        }
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || c == '\n') {
            return line;
        }
        line += c;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return fail("usage: camctl turn [0|1] | shutter N | scene hold|run | status | cameras | "
                    "use CHOICE");
    }
    std::string command;
    for (int i = 1; i < argc; ++i) {
        if (std::strchr(argv[i], '\n') != nullptr) {
            return fail("a command is one line");
        }
        if (i > 1) {
            command += ' ';
        }
        command += argv[i];
    }

    const auto path =
        platform::rootDirectory() / glimmercam::kControlFolder / glimmercam::kControlSocket;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.string().size() >= sizeof address.sun_path) {
        return fail("the platform root's path is too long for the camera's control channel");
    }
    std::memcpy(address.sun_path, path.c_str(), path.string().size() + 1);

    Socket socket;
    if (socket.fd() < 0 ||
        ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return fail("no camera is running on the platform root " +
                    platform::rootDirectory().string());
    }
    if (!sendAll(socket.fd(), command + "\n")) {
        return fail("the camera closed its control channel");
    }
    const std::string reply = receiveLine(socket.fd());
    // A reply of several lines announces how many follow.
    if (reply.rfind("ok lines ", 0) == 0) {
        const long count = std::strtol(reply.c_str() + 9, nullptr, 10);
        for (long i = 0; i < count; ++i) {
            std::printf("%s\n", receiveLine(socket.fd()).c_str());
        }
        return 0;
    }
    if (reply.rfind("ok", 0) == 0) {
        std::printf("%s\n", reply.size() > 3 ? reply.c_str() + 3 : "ok");
        return 0;
    }
    if (reply.rfind("error: ", 0) == 0) {
        return fail(reply.substr(7));
    }
    return fail(reply.empty() ? "the camera did not answer" : reply);
}
