// Feeds the camera driver's request handler arbitrary requests, interleaved with hardware
// events, faults, closed files and passing time, and checks what every request must keep:
// a refused request returns nothing and changes nothing; a done one returns what its control
// code says.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "glimmercam/protocol.h"
#include "model/device_model.h"

namespace {

using namespace glimmercam;

// Each handle the event hook accepts keeps one FuzzEvent in the events map, so later requests that
// name the same handle get the same object and its signal count keeps growing.
class FuzzEvent final : public EventObject {
  public:
    void signal() override { ++signals; }
    unsigned signals = 0;
};

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end of the input this returns 0 instead of failing, so a step cut short by the end
    // of the data still runs, with zeros for the rest of its bytes.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Builds the word little-endian: the bytes 01 02 03 04 give 0x04030201.
    std::uint32_t word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        }
        return v;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::uint32_t kCodes[] = {kIoctlRegisterEvent, kIoctlUnregisterEvent, kIoctlEnableNotify,
                                    kIoctlReadNotify,    kIoctlCommand1,        kIoctlCommand2,
                                    kIoctlCommand3};

// How many bytes a request with this code must report as returned when it is done. It is 8 for
// reading a notification, 4 for each of the three commands, and 0 for registering, unregistering
// and enabling.
std::uint32_t expectedReturn(std::uint32_t code) {
    switch (code) {
    case kIoctlReadNotify:
        return 8;
    case kIoctlCommand1:
    case kIoctlCommand2:
    case kIoctlCommand3:
        return 4;
    default:
        return 0;
    }
}

void request(DeviceModel& model, Input& in) {
    const std::uint8_t selector = in.byte();
    // A selector below 0xF0 (240 of the 256 values) picks one of the seven known codes. The
    // remaining values read any word as the code, so unknown codes still reach the handler.
    const std::uint32_t code = selector < 0xF0 ? kCodes[selector % 7] : in.word();
    std::vector<std::uint8_t> input(in.byte() % 12);
    for (auto& b : input) {
        b = in.byte();
    }
    // Mostly well-sized replies, so that requests get past their size checks.
    const std::uint8_t sizing = in.byte();
    // A sizing byte below 0xC0 gives exactly the size a done request needs. Any other value gives
    // 0 to 11 bytes, which can be too small or too large for the code.
    const std::size_t outputSize = sizing < 0xC0 ? expectedReturn(code) : sizing % 12;
    // The owner is 1 to 3, the same range that closeOwner is given in the main loop, so closing a
    // file can hit an owner that sent requests.
    const std::uint64_t owner = 1 + in.byte() % 3;

    // The 0xA5 fill lets a refused request that wrote any byte of its reply be caught below.
    std::vector<std::uint8_t> output(outputSize, 0xA5);
    const DeviceStatus before = model.status();
    const PictureSettings picture = model.picture();
    const Reply reply = model.request(owner, code, input, output);
    // A refused request must return 0, leave every output byte as 0xA5, and leave the registers,
    // power, control, position and picture settings as they were before the call.
    if (reply.error != 0) {
        check(reply.returned == 0);
        for (auto b : output) {
            check(b == 0xA5);
        }
        const DeviceStatus after = model.status();
        check(after.registers == before.registers && after.power == before.power &&
              after.control == before.control && after.position == before.position);
        check(model.picture() == picture);
    } else {
        check(reply.returned == expectedReturn(code));
        check(reply.returned <= outputSize);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    std::uint32_t now = 1000;
    std::map<std::uint32_t, std::shared_ptr<FuzzEvent>> events;
    unsigned pictureReports = 0;
    DeviceModel model(Camera::kFactoryPicture,
                      DeviceModel::Hooks{[&] { return now; },
                                         [&](std::uint32_t handle) -> EventRef {
                                             // Handles that are multiples of 4 are events.
                                             if (handle == 0 || handle % 4 != 0) {
                                                 return nullptr;
                                             }
                                             auto& e = events[handle];
                                             if (!e) {
                                                 e = std::make_shared<FuzzEvent>();
                                             }
                                             return e;
                                         },
                                         [&](const PictureSettings&) { ++pictureReports; }});
    while (!in.empty()) {
        // Values 0 to 4 of the 12 send a request, so about five steps in twelve are requests. The
        // rest move time, press the shutter, turn, switch power, arrange faults, close an owner or
        // set a register.
        switch (in.byte() % 12) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            request(model, in);
            break;
        case 5:
            // A single step moves the clock forward by at most 255 * 10 = 2550.
            now += in.byte() * 10u;
            break;
        case 6:
            model.pressShutter(in.word());
            break;
        case 7: {
            const std::uint8_t d = in.byte();
            // Only 0 and 1 are passed as a value; any other byte turns with no value.
            model.turn(d < 2 ? std::optional<std::uint8_t>(d) : std::nullopt);
            break;
        }
        case 8:
            model.setPower(in.byte() % 2 == 0);
            break;
        // Sets up one of four kinds of fault. Each count taken from the input is kept below 8, or
        // below 4 for refused codes and commands.
        case 9: {
            const std::uint8_t which = in.byte() % 4;
            if (which == 0) {
                model.busyForReads(in.byte() % 8);
            } else if (which == 1) {
                model.answerWrites(in.byte(), in.byte() % 8);
            } else if (which == 2) {
                model.refuseCode(kCodes[in.byte() % 7], in.byte() % 4, 31);
            } else {
                model.refuseCommand(in.byte(), in.byte() % 4, 31);
            }
            break;
        }
        case 10:
            model.closeOwner(1 + in.byte() % 3);
            break;
        default:
            // The register index is 0 to 16.
            model.setRegister(in.byte() % 17, in.byte());
            break;
        }
    }
    // Checked once after the whole sequence, so the log must stay within its limit however many
    // steps ran.
    check(model.log().size() <= DeviceModel::kLogLimit);
    return 0;
}
