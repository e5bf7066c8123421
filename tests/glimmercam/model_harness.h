// A camera model on a clock of the test's own, with events that count their signals.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "glimmercam/protocol.h"
#include "model/device_model.h"

namespace glimmercam::testing {

class CountingEvent final : public EventObject {
  public:
    void signal() override { ++signals; }
    int signals = 0;
};

class ModelHarness {
  public:
    explicit ModelHarness(PictureSettings initial = Camera::kFactoryPicture)
        : model(initial,
                DeviceModel::Hooks{[this] { return now; },
                                   [this](std::uint32_t handle) -> EventRef {
                                       auto it = events.find(handle);
                                       return it == events.end() ? nullptr : it->second;
                                   },
                                   [this](const PictureSettings& p) { stored.push_back(p); }}) {}

    // A camera past its power-up.
    static std::unique_ptr<ModelHarness> settled() {
        auto h = std::make_unique<ModelHarness>();
        h->now += Camera::kPowerUpMs;
        return h;
    }

    struct Result {
        Reply reply;
        std::vector<std::uint8_t> output;
    };

    Result send(std::uint32_t code, std::vector<std::uint8_t> input, std::size_t outputSize,
                std::uint64_t owner = 1) {
        Result r;
        r.output.assign(outputSize, 0xEE);
        r.reply = model.request(owner, code, input, r.output);
        return r;
    }
    // Reply word of a command request (asserting nothing).
    std::uint32_t command(std::vector<std::uint8_t> input) {
        const std::uint32_t code = input.size() == 1   ? kIoctlCommand1
                                   : input.size() == 2 ? kIoctlCommand2
                                                       : kIoctlCommand3;
        auto r = send(code, std::move(input), 4);
        return r.reply.error != 0
                   ? 0xFFFFFFFFu
                   : static_cast<std::uint32_t>(r.output[0] | r.output[1] << 8 | r.output[2] << 16 |
                                                r.output[3] << 24);
    }
    std::uint32_t read(std::uint8_t reg) { return command({kCmdReadRegister, reg}); }
    std::uint32_t write(std::uint8_t reg, std::uint8_t value) {
        return command({kCmdWriteRegister, reg, value});
    }

    std::shared_ptr<CountingEvent> event(std::uint32_t handle) {
        auto e = std::make_shared<CountingEvent>();
        events[handle] = e;
        return e;
    }
    static std::vector<std::uint8_t> words(std::uint32_t a, std::uint32_t b) {
        return {static_cast<std::uint8_t>(a),       static_cast<std::uint8_t>(a >> 8),
                static_cast<std::uint8_t>(a >> 16), static_cast<std::uint8_t>(a >> 24),
                static_cast<std::uint8_t>(b),       static_cast<std::uint8_t>(b >> 8),
                static_cast<std::uint8_t>(b >> 16), static_cast<std::uint8_t>(b >> 24)};
    }
    static std::vector<std::uint8_t> word(std::uint32_t a) {
        auto w = words(a, 0);
        w.resize(4);
        return w;
    }

    std::uint32_t now = 5000;
    std::map<std::uint32_t, EventRef> events;
    std::vector<PictureSettings> stored;
    DeviceModel model;
};

} // namespace glimmercam::testing
