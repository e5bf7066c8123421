// Every test runs on its own fresh platform root, removed afterwards.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

namespace testsupport {

class FreshRoot {
  public:
    FreshRoot();
    ~FreshRoot();
    FreshRoot(const FreshRoot&) = delete;
    FreshRoot& operator=(const FreshRoot&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class PlatformTest : public ::testing::Test {
  protected:
    const std::filesystem::path& root() const { return root_.path(); }

  private:
    FreshRoot root_;
};

// The directory of the running test program (helpers are built beside it).
std::filesystem::path programDirectory();

} // namespace testsupport
