/*
 * Starts other programs for tests with fork and execv, either waiting for them to end and
 * collecting stdout and stderr through files, or leaving them running and reading their stdout
 * through a pipe. argvOf builds the null-terminated argument vector, whose pointers borrow from
 * the caller's strings, so those strings must outlive the exec. exitStatus reaps a child, retrying
 * on EINTR, and turns anything but a normal exit into -1. A Running object owns its child and the
 * read end of the pipe. kill and wait both reap the child and reset pid_, so the destructor kills
 * only a child not yet reaped.
 */
#include "child_process.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace regtest {
namespace {

std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

int exitStatus(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

Finished runToEnd(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& scratch) {
    const auto outFile = scratch / "child.out";
    const auto errFile = scratch / "child.err";
    auto argv = argvOf(program, args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the child, stdin comes from /dev/null, and stdout and stderr go to files that are
        // truncated first so that an earlier run's output cannot show. If exec fails, _exit(127)
        // ends the child without running the parent's exit handlers.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    Finished result;
    result.status = exitStatus(pid);
    // The files are read only after the child has been reaped, so all of its output has been
    // written.
    result.out = slurp(outFile);
    result.err = slurp(errFile);
    return result;
}

Running::Running(const std::string& program, const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    auto argv = argvOf(program, args);
    pid_ = ::fork();
    // In the child, stdout becomes the write end of the pipe, and both original descriptors are
    // closed so that stdout is the only writer.
    if (pid_ == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent closed its write end just above, so end of file arrives once the child's stdout
    // closes; out_ wraps the read end for fgetc.
    out_ = ::fdopen(pipeFds[0], "r");
}

Running::~Running() {
    if (pid_ > 0) {
        kill();
    }
    if (out_ != nullptr) {
        std::fclose(out_);
    }
}

bool Running::readLine(std::string& line) {
    line.clear();
    // A last line without a newline still returns true, while end of file with nothing read
    // returns false; an empty line ended by a newline returns true with an empty string.
    for (int c = std::fgetc(out_); c != EOF; c = std::fgetc(out_)) {
        if (c == '\n') {
            return true;
        }
        line += static_cast<char>(c);
    }
    return !line.empty();
}

void Running::kill() {
    ::kill(pid_, SIGKILL);
    // Reaping after SIGKILL leaves no zombie behind.
    exitStatus(pid_);
    pid_ = -1;
}

int Running::wait() {
    const int status = exitStatus(pid_);
    pid_ = -1;
    return status;
}

} // namespace regtest
