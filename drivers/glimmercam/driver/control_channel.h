// The running camera's control channel: a Unix socket that accepts hardware events for the
// camera from tools (camctl) of the same user, one line per command, one line per reply.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace glimmercam {

class ControlChannel {
  public:
    using Handler = std::function<std::string(const std::string& line)>;

    // Listens at the path, unless another live camera already does. The handler runs on the
    // channel's own thread.
    ControlChannel(std::filesystem::path path, Handler handler);
    // Stops the thread and removes the socket.
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    bool listening() const { return listener_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

  private:
    void run();
    void serve(int client);
    bool waitReadable(int fd, int timeoutMs) const;

    std::filesystem::path path_;
    Handler handler_;
    int listener_ = -1;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::thread thread_;
};

} // namespace glimmercam
