#include "requests.h"

#include "glimmercam/protocol.h"

namespace glimmercam {
namespace {

std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void putWord(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

Outcome refused(std::uint32_t error) {
    Outcome outcome;
    outcome.error = error;
    return outcome;
}

Outcome replied(std::span<std::uint8_t> output, std::uint32_t reply) {
    putWord(output, 0, reply);
    Outcome outcome;
    outcome.returned = 4;
    return outcome;
}

// The request length each command byte travels with.
std::size_t commandLength(std::uint8_t command) {
    switch (command) {
    case kCmdReadControl:
    case kCmdGetPower:
    case kCmdGetDirection:
        return 1;
    case kCmdWriteControl:
    case kCmdReadRegister:
    case kCmdSetPower:
        return 2;
    case kCmdWriteRegister:
        return 3;
    default:
        return 0;
    }
}

Outcome command(Camera& camera, RequestFaults& faults, std::uint32_t now,
                std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    const std::uint8_t cmd = input[0];
    const std::size_t length = commandLength(cmd);
    if (length == 0) {
        return refused(ERROR_INVALID_FUNCTION);
    }
    if (length != input.size()) {
        return refused(ERROR_INVALID_PARAMETER);
    }
    switch (cmd) {
    case kCmdWriteControl:
        camera.setControlByte(input[1]);
        return replied(output, kReplyDone);
    case kCmdReadControl:
        return replied(output, camera.controlByte());
    case kCmdReadRegister:
        if (!Camera::isRegister(input[1])) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        if (faults.busyReads > 0) {
            --faults.busyReads;
            return replied(output, kBusy);
        }
        return replied(output, camera.readRegister(input[1], now));
    case kCmdWriteRegister:
        if (!Camera::isRegister(input[1])) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        if (faults.writeReplies > 0) {
            --faults.writeReplies;
            return replied(output, faults.writeReply);
        }
        return replied(output, camera.writeRegister(input[1], input[2], now));
    case kCmdSetPower:
        return replied(output, camera.setPower(input[1], now));
    case kCmdGetPower:
        return replied(output, camera.powerStatus());
    case kCmdGetDirection:
        if (faults.busyReads > 0) {
            --faults.busyReads;
            return replied(output, kBusy);
        }
        return replied(output, camera.direction(now));
    default:
        return refused(ERROR_INVALID_FUNCTION);
    }
}

} // namespace

Outcome handleRequest(Camera& camera, Notifications& notifications, RequestFaults& faults,
                      const RequestContext& context, std::uint32_t code,
                      std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    switch (code) {
    case kIoctlRegisterEvent: {
        if (input.size() != 8 || !output.empty()) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        EventRef event = context.referenceEvent ? context.referenceEvent(word(input, 4)) : nullptr;
        if (!event) {
            return refused(ERROR_INVALID_HANDLE);
        }
        if (!notifications.add(word(input, 0), std::move(event), context.owner)) {
            return refused(ERROR_NOT_ENOUGH_MEMORY);
        }
        return {};
    }
    case kIoctlUnregisterEvent:
        if (input.size() != 4 || !output.empty()) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        // Forgetting a window that was never registered is no error: the caller may have had
        // its registration refused and still closes cleanly.
        notifications.remove(word(input, 0));
        return {};
    case kIoctlEnableNotify:
        if (input.size() != 8 || !output.empty()) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        if (!notifications.enable(word(input, 0), word(input, 4))) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        return {};
    case kIoctlReadNotify: {
        if (input.size() != 4 || output.size() != 8) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        const std::uint32_t window = word(input, 0);
        if (!notifications.registered(window)) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        auto notice = notifications.take(window);
        if (!notice) {
            return refused(ERROR_NO_MORE_ITEMS);
        }
        putWord(output, 0, notice->kind);
        putWord(output, 4, notice->value);
        Outcome outcome;
        outcome.returned = 8;
        return outcome;
    }
    case kIoctlCommand1:
    case kIoctlCommand2:
    case kIoctlCommand3: {
        const std::size_t expected = code == kIoctlCommand1 ? 1 : code == kIoctlCommand2 ? 2 : 3;
        if (input.size() != expected || output.size() != 4) {
            return refused(ERROR_INVALID_PARAMETER);
        }
        return command(camera, faults, context.now, input, output);
    }
    default:
        return refused(ERROR_INVALID_FUNCTION);
    }
}

} // namespace glimmercam
