// A file descriptor closed with the object that owns it.
#pragma once

#include <unistd.h>
#include <utility>

namespace glimmercam {

class UniqueFd {
  public:
    // -1 stands for no descriptor; reset closes only non-negative values.
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    // The moved-from object is left at -1, so only one owner closes the descriptor.
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // A self-move must not close the descriptor it keeps.
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }

  private:
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    int fd_;
};

} // namespace glimmercam
