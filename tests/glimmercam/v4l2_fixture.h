// A fresh directory for the V4L2 double, with frames made only when a test advances them.
#pragma once

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "v4l2_double.h"

namespace glimmercam::testing {

class V4l2DoubleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("v4l2-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ::setenv("VISTREL_V4L2_DOUBLE_DIR", dir_.c_str(), 1);
        v4l2double::reset();
        v4l2double::setManualPacing(true);
    }
    void TearDown() override {
        v4l2double::reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path node(const char* name = "video0") const { return dir_ / "dev" / name; }

    std::filesystem::path dir_;
};

// A control as the double's camera holds it now.
inline std::int64_t control(std::uint32_t id, const char* node = "video0") {
    return v4l2double::control(node, id).value_or(-99999);
}

} // namespace glimmercam::testing
