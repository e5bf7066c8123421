// Running other programs from a test: to completion with their output, or alongside the test.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace regtest {

struct Finished {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs program with args to its end; stdin is empty. Output passes through files in scratch.
Finished runToEnd(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& scratch);

// A program running alongside the test; its stdout comes back line by line.
class Running {
  public:
    Running(const std::string& program, const std::vector<std::string>& args);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // The next line of its output without the newline; false at its end.
    bool readLine(std::string& line);
    void kill();
    int wait(); // the exit status, or -1

  private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};

} // namespace regtest
