// The double's one state: its directory, the cameras plugged there, the descriptors it handed
// out, and the sleeps of callers waiting for a frame or an event. One lock guards all of it
// and every camera; the calls of the table and the test functions take it.
#pragma once

#include <deque>
#include <filesystem>
#include <linux/input.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "camera.h"
#include "pacing.h"

namespace v4l2double {

// An open file of the double: a real descriptor (an eventfd, so that it can be closed and
// polled like any other) standing for a video node or a button's event node.
struct Handle {
    enum class Kind { Video, Input };
    Kind kind = Kind::Video;
    std::shared_ptr<Camera> camera;
    bool nonblocking = false;
    std::deque<input_event> events; // pending button records
};

// A buffer mapped by the application, so that its MAPPED flag can be reported.
struct Mapping {
    std::weak_ptr<Camera> camera;
    unsigned generation = 0;
    unsigned index = 0;
};

class Registry {
  public:
    static Registry& instance();

    std::mutex mutex;

    // Reads VISTREL_V4L2_DOUBLE_DIR on first use after start or forget().
    void configure();
    // Unplugs every camera, removes their node files and reads the directory again.
    void forget();
    const std::filesystem::path& directory();
    const char* deviceDirectory() const { return deviceDirectory_; }
    const char* sysfsDirectory() const { return sysfsDirectory_; }

    // Brings the cameras in line with the node files: new files plug, gone files unplug.
    void reconcile();
    std::shared_ptr<Camera> camera(std::string_view node);
    const std::map<std::string, std::shared_ptr<Camera>>& cameras() const { return cameras_; }

    int addHandle(std::shared_ptr<Handle> handle); // the descriptor, or -1 with errno
    std::shared_ptr<Handle> handle(int fd) const;
    std::shared_ptr<Handle> removeHandle(int fd);
    std::vector<std::shared_ptr<Handle>> handlesOf(const Camera& camera) const;

    PacingMode pacing = PacingMode::RealTime;
    std::map<const void*, Mapping> mappings;

    // Wakes every caller sleeping in sleep().
    void notify();
    // With `lock` released, sleeps until notify(), the monotonic `deadline`, one of `others`
    // being ready, or a short while (so that a node removed by another process is noticed).
    // Answers ppoll's result for `others` (their revents filled in).
    int sleep(std::unique_lock<std::mutex>& lock, std::optional<std::int64_t> deadline,
              std::vector<pollfd>& others);

  private:
    Registry() = default;
    void plugFromFile(const std::string& node);

    bool configured_ = false;
    std::filesystem::path directory_;
    char deviceDirectory_[4096] = "";
    char sysfsDirectory_[4096] = "";
    std::map<std::string, std::shared_ptr<Camera>> cameras_;
    std::map<std::string, std::pair<ino_t, std::int64_t>> rejected_; // node files that failed
    std::map<int, std::shared_ptr<Handle>> handles_;
    std::set<int> sleepers_;
};

} // namespace v4l2double
