// The running camera's control channel: a Unix socket that accepts hardware events for the
// camera from tools (camctl) of the same user, one line per command, one line per reply.
// One thread serves every client at once, so that a slow or silent client holds up nobody.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "driver/line_reader.h"
#include "driver/unique_fd.h"

namespace glimmercam {

class ControlChannel {
  public:
    using Handler = std::function<std::string(const std::string& line)>;

    // A client that sends nothing for this long (on the platform clock) is dropped, whether
    // or not part of a line has come.
    static constexpr std::uint64_t kIdleMs = 2000;
    // Clients served at once; further ones wait in the socket's backlog.
    static constexpr std::size_t kMaxClients = 16;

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
    struct Client {
        UniqueFd socket;
        LineReader reader;
        std::string unsent;
        std::uint64_t lastHeard = 0;
        bool closing = false; // no more reading: the rest is sent, then the client goes
    };

    void run();
    void accept(std::uint64_t now);
    // False when the client is done with.
    bool receive(Client& client, std::uint64_t now);
    bool send(Client& client, std::uint64_t now);
    int pollTimeout(std::uint64_t now) const;

    std::filesystem::path path_;
    Handler handler_;
    int listener_ = -1;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::vector<Client> clients_; // the channel's thread only; a client closes as it goes
    std::thread thread_;
};

} // namespace glimmercam
