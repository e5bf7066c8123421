/*
 * Splits one control line into whitespace-separated words and picks the command by the first word.
 * It checks the command's argument count and form, then calls the matching DeviceModel operation.
 * The reply is always a single line starting "ok" or "error:", and usage errors name the expected
 * form.
 */
#include "driver/control_commands.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

namespace glimmercam {
namespace {

// Stream extraction splits on any run of whitespace, so a blank or all-space line gives no words.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// Accepts decimal, or hex after 0x/0X. Trailing characters, a sign, an empty text and values above
// 4294967295 are rejected. "0x1F" gives 31; "0x" alone is parsed as decimal and fails on the
// trailing 'x'.
std::optional<std::uint32_t> number(const std::string& text) {
    std::uint32_t value = 0;
    int base = 10;
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return std::nullopt;
    }
    return value;
}

// Always "0x" plus two lowercase digits, so 10 gives "0x0a"; the longest, "0xff", fits the buffer
// with its null.
std::string hex(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

// Built from one status snapshot; each register is written as its decimal number, '=', and its hex
// value, in the order the snapshot's container yields them.
std::string status(const DeviceModel& model) {
    const DeviceStatus s = model.status();
    std::string line = "ok power " + std::to_string(s.power) + " direction " +
                       std::to_string(s.direction) + " position " + std::to_string(s.position) +
                       " busy " + (s.busy ? "1" : "0") + " control " + hex(s.control) + " scene " +
                       (s.sceneHeld ? "held" : "running") + " dropped " +
                       std::to_string(s.droppedNotices) + " registers";
    for (const auto& [reg, value] : s.registers) {
        line.append(" ").append(std::to_string(reg)).append("=").append(hex(value));
    }
    return line;
}

} // namespace

std::string runControlCommand(DeviceModel& model, std::string_view line) {
    const auto args = words(line);
    if (args.empty()) {
        return "error: empty command (turn [0|1], shutter N, scene hold|run, status)";
    }
    const std::string& verb = args[0];
    if (verb == "turn") {
        std::optional<std::uint8_t> direction;
        // More than one argument, or one other than 0 or 1, is refused; with none, direction stays
        // empty and the model chooses.
        if (args.size() > 2 || (args.size() == 2 && args[1] != "0" && args[1] != "1")) {
            return "error: usage: turn [0|1]";
        }
        if (args.size() == 2) {
            direction = static_cast<std::uint8_t>(args[1] == "1" ? 1 : 0);
        }
        const auto turned = model.turn(direction);
        // " unchanged" is added when the model reports that the swivel did not move.
        return "ok direction " + std::to_string(turned.facing) + (turned.moved ? "" : " unchanged");
    }
    if (verb == "shutter") {
        std::optional<std::uint32_t> value;
        // The parse result is assigned inside the condition, so value is set whenever the check
        // passes.
        if (args.size() != 2 || !(value = number(args[1]))) {
            return "error: usage: shutter N";
        }
        model.pressShutter(*value);
        return "ok shutter " + std::to_string(*value);
    }
    if (verb == "scene") {
        if (args.size() != 2 || (args[1] != "hold" && args[1] != "run")) {
            return "error: usage: scene hold|run";
        }
        model.holdScene(args[1] == "hold");
        return std::string("ok scene ") + (args[1] == "hold" ? "held" : "running");
    }
    if (verb == "status") {
        if (args.size() != 1) {
            return "error: usage: status";
        }
        return status(model);
    }
    // The unknown first word is echoed back in quotes.
    return "error: unknown command '" + verb + "' (turn [0|1], shutter N, scene hold|run, status)";
}

} // namespace glimmercam
