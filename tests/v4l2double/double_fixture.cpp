/*
 * Gives each test a private temporary directory, points the double at it through an environment
 * variable, and fetches the double's call table. The destructor calls reset again before removing
 * the directory.
 */
#include "double_fixture.h"

#include <cerrno>
#include <cstdlib>

namespace v4l2double::testing {

DoubleTest::DoubleTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "v4l2double-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a directory for the double");
    }
    directory_ = pattern;
    ::setenv("VISTREL_V4L2_DOUBLE_DIR", directory_.c_str(), 1);
    reset();
    calls_ = vistrel_v4l2_double();
}

DoubleTest::~DoubleTest() {
    reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

int DoubleTest::open(const std::string& node, int flags) {
    return calls_->open((directory_ / "dev" / node).c_str(), flags);
}

int call(const vistrel_v4l2_calls& calls, int fd, unsigned long code, void* arg) {
    // errno is cleared first, so any value returned on failure comes from this call.
    errno = 0;
    return calls.ioctl(fd, code, arg) < 0 ? errno : 0;
}

short DoubleTest::pollNow(int fd, short events) {
    pollfd entry{fd, events, 0};
    // With a zero timeout, poll returns at once. A failed poll gives -1; otherwise the events it
    // reported are returned.
    return calls_->poll(&entry, 1, 0) < 0 ? static_cast<short>(-1) : entry.revents;
}

} // namespace v4l2double::testing
