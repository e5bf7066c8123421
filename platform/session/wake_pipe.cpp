#include "session/wake_pipe.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform::session {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The one thing a signal handler may touch; -1 while no pipe is open.
std::atomic<int> writeEnd{-1};

void onSignal(int) {
    WakePipe::post(kEndBySignal);
}

} // namespace

WakePipe::WakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    read_.reset(fds[0]);
    write_.reset(fds[1]);
    writeEnd.store(fds[1]);
    struct sigaction action {};
    action.sa_handler = &onSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

WakePipe::~WakePipe() {
    for (int signal : kSignals) {
        std::signal(signal, SIG_DFL);
    }
    writeEnd.store(-1);
}

std::optional<char> WakePipe::take() {
    char byte = 0;
    if (::read(read_.get(), &byte, 1) != 1) {
        return std::nullopt;
    }
    return byte;
}

bool WakePipe::post(char byte) {
    const int fd = writeEnd.load();
    if (fd < 0) {
        return false;
    }
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    return true;
}

} // namespace platform::session
