// The whole camera device as its driver sees it: the camera, the notification queues, the
// faults a test may inject and the log of requests, behind one lock. Requests arrive from any
// thread (a caller's thread and a library's worker at once); hardware events arrive from the
// control channel's thread. Events are signalled under the lock, so that a reader woken by one
// never finds its queue already emptied by a request that overtook the signal.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "camera_registers.h"
#include "glimmercam/records.h"
#include "notifications.h"
#include "requests.h"

namespace glimmercam {

struct Reply {
    std::uint32_t error = 0;
    std::uint32_t returned = 0;
};

class DeviceModel {
  public:
    static constexpr unsigned kAlways = std::numeric_limits<unsigned>::max();
    static constexpr std::size_t kLogLimit = 4096;

    struct Hooks {
        std::function<std::uint32_t()> ticks;
        // The events it answers are signalled under the model's lock: signal() must not block
        // or call back into the model.
        std::function<EventRef(std::uint32_t handle)> referenceEvent;
        // Called under the model's lock whenever registers 0 to 5 change; must not block.
        std::function<void(const PictureSettings&)> pictureChanged;
    };

    DeviceModel(const PictureSettings& stored, Hooks hooks);

    // One device I/O control request through the open file `owner`.
    Reply request(std::uint64_t owner, std::uint32_t code, std::span<const std::uint8_t> input,
                  std::span<std::uint8_t> output);
    // The file was closed: its windows are forgotten.
    void closeOwner(std::uint64_t owner);

    // Hardware events.
    void pressShutter(std::uint32_t value);
    // Turns the swivel (no direction: the other way).
    struct Turned {
        std::uint8_t facing; // where it faces afterwards
        bool moved;          // false when it already faced that way
    };
    Turned turn(std::optional<std::uint8_t> direction);
    void setPower(bool on);
    // What stands behind the picture registers from now on (null: the simulated sensor).
    void setSensor(Sensor* sensor);

    // The world in front of the camera: held, the scene stands still and its light steadies
    // (the picture still comes at its frame rate), so that what a register does to it can be
    // measured exactly.
    void holdScene(bool held);

    // Faults. `times` may be kAlways.
    void busyForReads(unsigned reads);
    void refuseCode(std::uint32_t code, unsigned times, std::uint32_t error = ERROR_GEN_FAILURE);
    void refuseCommand(std::uint8_t command, unsigned times,
                       std::uint32_t error = ERROR_GEN_FAILURE);
    void answerWrites(std::uint8_t reply, unsigned times);
    void clearFaults();
    // Ends a busy spell at once.
    void settle();

    std::uint8_t registerValue(std::uint8_t reg) const;
    void setRegister(std::uint8_t reg, std::uint8_t value);
    PictureSettings picture() const;
    DeviceStatus status() const;
    std::size_t pendingNotifications(std::uint32_t window) const;
    // The pending count, or nothing while another thread holds the model's lock: a probe for
    // tests that events are signalled under it.
    std::optional<std::size_t> pendingUnlessLocked(std::uint32_t window) const;
    // How long the camera's current busy spell still lasts (0: ready to answer).
    std::uint32_t busyForMs();

    std::vector<RequestRecord> log() const;
    void clearLog();

  private:
    struct Refusal {
        unsigned times = 0;
        std::uint32_t error = 0;
    };

    std::optional<std::uint32_t> injectedRefusal(std::uint32_t code,
                                                 std::span<const std::uint8_t> input);
    void record(RequestRecord entry);
    void reportPictureChange(const PictureSettings& before);

    Hooks hooks_;
    mutable std::mutex mutex_;
    Camera camera_;
    Notifications notifications_;
    RequestFaults faults_;
    std::map<std::uint32_t, Refusal> refusedCodes_;
    std::map<std::uint8_t, Refusal> refusedCommands_;
    std::deque<RequestRecord> log_;
    bool sceneHeld_ = false;
};

} // namespace glimmercam
