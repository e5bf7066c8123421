// Every test of the double gets a fresh directory for its devices and calls its table as the
// camera driver does.
#pragma once

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "glimmercam/v4l2_seam.h"
#include "v4l2_double.h"

namespace v4l2double::testing {

// An ioctl through the table: 0, or the errno it failed with.
int call(const vistrel_v4l2_calls& calls, int fd, unsigned long code, void* arg);

class DoubleTest : public ::testing::Test {
  protected:
    DoubleTest();
    ~DoubleTest() override;

    const std::filesystem::path& directory() const { return directory_; }
    const vistrel_v4l2_calls& calls() const { return *calls_; }
    // Opens <dir>/dev/<node> through the table; -1 with errno on failure.
    int open(const std::string& node, int flags = O_RDWR);
    int request(int fd, unsigned long code, void* arg) { return call(*calls_, fd, code, arg); }
    // What poll reports for one descriptor, without waiting.
    short pollNow(int fd, short events = POLLIN);

  private:
    std::filesystem::path directory_;
    const vistrel_v4l2_calls* calls_ = nullptr;
};

} // namespace v4l2double::testing
