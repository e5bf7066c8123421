/*
 * Parses the line-based text profile that describes a camera double into a Profile, and looks up
 * its controls and formats. parseProfile splits the text into lines, strips '#' comments and
 * surrounding blanks, and hands each non-empty line to a fresh LineParser. That parser dispatches
 * on the first word and adds to the shared Profile, and every error throws ProfileError naming the
 * line. Lines build on earlier ones: menu and value lines need their control declared above, and
 * format lines with the same fourcc gather under one FormatSpec. After the last line, validate
 * checks the rules that need the whole profile.
 */
#include "profile.h"

#include <algorithm>
#include <charconv>
#include <linux/input-event-codes.h>
#include <linux/videodev2.h>
#include <map>

namespace v4l2double {

// Linear search that returns a pointer into controls, or nullptr when no control has this id; the
// pointer is valid only while the vector is unchanged.
const ControlSpec* Profile::control(std::uint32_t id) const {
    for (const ControlSpec& spec : controls) {
        if (spec.id == id) {
            return &spec;
        }
    }
    return nullptr;
}

// Linear search that returns a pointer into formats, or nullptr when no format has this fourcc.
const FormatSpec* Profile::format(std::uint32_t fourcc) const {
    for (const FormatSpec& spec : formats) {
        if (spec.fourcc == fourcc) {
            return &spec;
        }
    }
    return nullptr;
}

namespace {

// Newlines are absent because parseProfile has already split the text on them.
constexpr std::string_view kSpace = " \t\r";

// An all-blank text gives an empty view; otherwise both ends are cut, so "  a b \t" gives "a b".
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Splits off the first whitespace-separated word of `rest`.
std::string_view nextWord(std::string_view& rest) {
    // Leading blanks are dropped first, so runs of separators between words are skipped; once rest
    // is empty the returned word is empty, which callers take as the end of the line.
    rest = trim(rest);
    const auto end = std::min(rest.find_first_of(kSpace), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = rest.substr(end);
    return word;
}

class LineParser {
  public:
    // One parser serves one line: it holds the profile being built and the 1-based line number for
    // error messages.
    LineParser(Profile& profile, int line) : profile_(profile), line_(line) {}

    // Keywords ending in ':' set single properties, and the others add or change items; matching
    // is case-sensitive.
    void parse(std::string_view text) {
        std::string_view rest = text;
        const std::string_view keyword = nextWord(rest);
        if (keyword == "card:") {
            identity(rest);
        } else if (keyword == "control") {
            control(rest);
        } else if (keyword == "menu") {
            menu(rest);
        } else if (keyword == "format") {
            format(rest);
        } else if (keyword == "button") {
            button(rest);
        } else if (keyword == "capabilities:") {
            capabilities(rest);
        } else if (keyword == "refuse:") {
            refuse(rest);
        } else if (keyword == "value") {
            value(rest);
        } else {
            fail("unknown item '" + std::string(keyword) + "'");
        }
    }

  private:
    // Every parse error leaves through here, so each ProfileError message starts with its line
    // number.
    [[noreturn]] void fail(const std::string& message) const {
        throw ProfileError("line " + std::to_string(line_) + ": " + message);
    }

    // Base 16 requires a 0x or 0X prefix, which is stripped before from_chars. The whole text must
    // be consumed, so "12abc", an empty word and an out-of-range value all fail; in base 10 a
    // leading '-' is accepted.
    std::int64_t number(std::string_view text, const char* what, int base = 10) const {
        if (base == 16) {
            if (!text.starts_with("0x") && !text.starts_with("0X")) {
                fail(std::string(what) + " must be written 0x...");
            }
            text.remove_prefix(2);
        }
        std::int64_t value = 0;
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), value, base);
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
            fail(std::string(what) + " is not a number: '" + std::string(text) + "'");
        }
        return value;
    }

    // Finds a control declared on an earlier line by name; the reference is used only within the
    // current line, so no later append can move it first.
    ControlSpec& existingControl(std::string_view name) const {
        for (ControlSpec& spec : profile_.controls) {
            if (spec.name == name) {
                return spec;
            }
        }
        fail("no control '" + std::string(name) + "' above this line");
    }

    // card: <card name>    driver: <driver>    bus: <bus info>; the card name may hold spaces
    // and colons, so the two later keys are found as words of their own.
    void identity(std::string_view rest) {
        // A key counts only where it starts a word, so "xdriver:" inside a card name does not
        // split the line there; position 0 is never taken, as the card comes first.
        auto keyAt = [&](std::string_view key) {
            for (std::size_t at = rest.find(key); at != std::string_view::npos;
                 at = rest.find(key, at + 1)) {
                if (at > 0 && kSpace.find(rest[at - 1]) != std::string_view::npos) {
                    return at;
                }
            }
            fail("the card line needs '" + std::string(key) + "'");
        };
        const std::size_t driver = keyAt("driver:");
        const std::size_t bus = keyAt("bus:");
        if (bus < driver) {
            fail("the card line lists card, driver and bus in that order");
        }
        // The offsets 7 and 4 are the lengths of "driver:" and "bus:", so "card: My Cam driver:
        // drv bus: usb-1" gives card "My Cam", driver "drv" and bus "usb-1".
        profile_.card = trim(rest.substr(0, driver));
        profile_.driver = trim(rest.substr(driver + 7, bus - driver - 7));
        profile_.bus = trim(rest.substr(bus + 4));
        if (profile_.card.empty() || profile_.driver.empty() || profile_.bus.empty()) {
            fail("the card, driver and bus must not be empty");
        }
        // Each limit leaves room for the terminating NUL in v4l2_capability's 32-, 16- and 32-byte
        // fields.
        if (profile_.card.size() > 31 || profile_.driver.size() > 15 || profile_.bus.size() > 31) {
            fail("card (31), driver (15) or bus (31) longer than the kernel's fields");
        }
    }

    // Reads control <name> <0xid> <int|bool|menu> followed by key=value words; min, max, step and
    // default are required, and flags is an optional comma list.
    void control(std::string_view rest) {
        ControlSpec spec;
        spec.name = nextWord(rest);
        spec.id = static_cast<std::uint32_t>(number(nextWord(rest), "the control id", 16));
        const std::string_view type = nextWord(rest);
        if (type == "int") {
            spec.type = ControlType::Integer;
        } else if (type == "bool") {
            spec.type = ControlType::Boolean;
        } else if (type == "menu") {
            spec.type = ControlType::Menu;
        } else {
            fail("unknown control type '" + std::string(type) + "'");
        }
        std::map<std::string_view, std::string_view> fields;
        // A repeated key overwrites the earlier one, and keys other than those read below are
        // accepted and ignored.
        for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
            const auto equals = word.find('=');
            if (equals == std::string_view::npos) {
                fail("expected key=value, found '" + std::string(word) + "'");
            }
            fields[word.substr(0, equals)] = word.substr(equals + 1);
        }
        auto field = [&](const char* key) {
            const auto found = fields.find(key);
            if (found == fields.end()) {
                fail(std::string("the control needs ") + key + "=");
            }
            return number(found->second, key);
        };
        spec.minimum = field("min");
        spec.maximum = field("max");
        spec.step = field("step");
        spec.defaultValue = field("default");
        if (const auto flags = fields.find("flags"); flags != fields.end()) {
            std::string_view list = flags->second;
            while (!list.empty()) {
                const auto comma = std::min(list.find(','), list.size());
                const std::string_view flag = list.substr(0, comma);
                if (flag == "inactive") {
                    spec.inactive = true;
                } else if (flag == "slider") {
                    spec.slider = true;
                } else {
                    fail("unknown flag '" + std::string(flag) + "'");
                }
                list.remove_prefix(std::min(comma + 1, list.size()));
            }
        }
        // Id 0 is refused, and min=0 max=255 step=1 default=300 fails the range test.
        if (spec.name.empty() || spec.id == 0 || spec.minimum > spec.maximum || spec.step <= 0 ||
            spec.defaultValue < spec.minimum || spec.defaultValue > spec.maximum) {
            fail("control '" + spec.name +
                 "' needs a name, an id, min <= default <= max, step > 0");
        }
        // The default already lies between min and max, so it fits 32 bits once they do.
        if (spec.minimum < INT32_MIN || spec.maximum > INT32_MAX) {
            fail("control '" + spec.name + "' must fit 32 bits");
        }
        if (spec.type == ControlType::Boolean && (spec.minimum != 0 || spec.maximum != 1)) {
            fail("a bool control ranges 0 to 1");
        }
        // Both id and name must be unique, since controls are looked up by either.
        for (const ControlSpec& other : profile_.controls) {
            if (other.id == spec.id || other.name == spec.name) {
                fail("control '" + spec.name + "' listed twice");
            }
        }
        profile_.controls.push_back(std::move(spec));
    }

    // menu <control name> <index>: <label>
    void menu(std::string_view rest) {
        // The control is looked up before the index word is read, so an unknown name fails first.
        ControlSpec& spec = existingControl(nextWord(rest));
        std::string_view index = nextWord(rest);
        if (spec.type != ControlType::Menu) {
            fail("'" + spec.name + "' is not a menu control");
        }
        if (!index.ends_with(':')) {
            fail("expected '<index>:' after the control name");
        }
        index.remove_suffix(1);
        // The index is parsed after its ':' is dropped; the label is the rest of the line and may
        // hold spaces.
        MenuEntry entry{number(index, "the menu index"), std::string(trim(rest))};
        if (entry.index < spec.minimum || entry.index > spec.maximum || entry.label.empty()) {
            fail("menu entry outside the control's range, or without a label");
        }
        // 31 bytes leaves room for the NUL in v4l2_querymenu's 32-byte name field.
        if (entry.label.size() > 31) {
            fail("menu label longer than 31 bytes");
        }
        for (const MenuEntry& other : spec.menu) {
            if (other.index == entry.index) {
                fail("menu entry listed twice");
            }
        }
        spec.menu.push_back(std::move(entry));
    }

    // format <fourcc> <width>x<height> <fps>[,<fps>...]
    void format(std::string_view rest) {
        const std::string_view fourcc = nextWord(rest);
        const std::string_view size = nextWord(rest);
        std::string_view rates = nextWord(rest);
        std::uint32_t code = 0;
        if (fourcc == "YUYV") {
            code = V4L2_PIX_FMT_YUYV;
        } else if (fourcc == "MJPG") {
            code = V4L2_PIX_FMT_MJPEG;
        } else {
            fail("the double serves YUYV and MJPG, not '" + std::string(fourcc) + "'");
        }
        const auto x = size.find('x');
        if (x == std::string_view::npos) {
            fail("expected <width>x<height>");
        }
        FrameSize frame;
        frame.width = static_cast<std::uint32_t>(number(size.substr(0, x), "the width"));
        frame.height = static_cast<std::uint32_t>(number(size.substr(x + 1), "the height"));
        // An even width keeps each row made of whole YUYV pixel pairs.
        if (frame.width < 16 || frame.height < 16 || frame.width > 8192 || frame.height > 8192 ||
            frame.width % 2 != 0) {
            fail("frame sizes run from 16 to 8192 with an even width");
        }
        // "30,15" gives rates 30 then 15, kept in the order written, while an empty piece, as in
        // "30,,15", fails as not a number.
        while (!rates.empty()) {
            const auto comma = std::min(rates.find(','), rates.size());
            const std::int64_t rate = number(rates.substr(0, comma), "the frame rate");
            if (rate < 1 || rate > 1000) {
                fail("frame rates run from 1 to 1000");
            }
            frame.rates.push_back(static_cast<std::uint32_t>(rate));
            rates.remove_prefix(std::min(comma + 1, rates.size()));
        }
        // Any word after the rate list is an error.
        if (frame.rates.empty() || !trim(rest).empty()) {
            fail("expected format <fourcc> <width>x<height> <fps>[,<fps>...]");
        }
        // Sizes for a fourcc already seen join its existing FormatSpec, so formats keep the order
        // of first appearance.
        auto found = std::find_if(profile_.formats.begin(), profile_.formats.end(),
                                  [&](const FormatSpec& spec) { return spec.fourcc == code; });
        if (found == profile_.formats.end()) {
            profile_.formats.push_back({code, {}});
            // The iterator is taken again after push_back, as the append may reallocate.
            found = profile_.formats.end() - 1;
        }
        for (const FrameSize& other : found->sizes) {
            if (other.width == frame.width && other.height == frame.height) {
                fail("frame size listed twice for one format");
            }
        }
        found->sizes.push_back(std::move(frame));
    }

    void button(std::string_view rest) {
        const std::string_view key = nextWord(rest);
        if (key != "KEY_CAMERA") {
            fail("the double knows the still-image button KEY_CAMERA only");
        }
        // Only KEY_CAMERA is accepted, and it is stored as its key code.
        profile_.button = KEY_CAMERA;
    }

    void capabilities(std::string_view rest) {
        const std::string_view kind = nextWord(rest);
        // A later capabilities line replaces the kind set by an earlier one.
        if (kind == "video") {
            profile_.kind = NodeKind::VideoCapture;
        } else if (kind == "meta") {
            profile_.kind = NodeKind::Metadata;
        } else {
            fail("capabilities are 'video' or 'meta'");
        }
    }

    void refuse(std::string_view rest) {
        if (nextWord(rest) != "formats") {
            fail("the double can refuse 'formats' only");
        }
        profile_.refusesFormats = true;
    }

    // value <control name> <n>
    void value(std::string_view rest) {
        ControlSpec& spec = existingControl(nextWord(rest));
        // The control starts at this value instead of its default, and a later value line for the
        // same control wins.
        spec.initialValue = number(nextWord(rest), "the value");
        if (*spec.initialValue < INT32_MIN || *spec.initialValue > INT32_MAX) {
            fail("the value must fit 32 bits");
        }
    }

    Profile& profile_;
    int line_;
};

// A metadata profile may have no formats, but a video one needs at least one; menu defaults are
// checked here because their entries come on lines after the control.
void validate(const Profile& profile) {
    if (profile.card.empty()) {
        throw ProfileError("the profile has no card line");
    }
    if (profile.kind == NodeKind::VideoCapture && profile.formats.empty()) {
        throw ProfileError("a video capture profile needs at least one format");
    }
    for (const ControlSpec& spec : profile.controls) {
        if (spec.type != ControlType::Menu) {
            continue;
        }
        const bool defaultListed =
            std::any_of(spec.menu.begin(), spec.menu.end(),
                        [&](const MenuEntry& entry) { return entry.index == spec.defaultValue; });
        if (!defaultListed) {
            throw ProfileError("menu control '" + spec.name + "' does not list its default");
        }
    }
}

} // namespace

// Line numbers count every line, blank and comment lines included, so errors point at the line as
// written. A '#' anywhere starts a comment, so no field can contain one.
Profile parseProfile(std::string_view text) {
    Profile profile;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view content = text.substr(0, end);
        // min(end + 1, size) drops the newline, or drops the rest when the last line has none.
        text.remove_prefix(std::min(end + 1, text.size()));
        content = trim(content.substr(0, content.find('#')));
        if (!content.empty()) {
            // A new parser per line carries only the line number, and all the state it builds
            // lives in profile.
            LineParser(profile, line).parse(content);
        }
    }
    validate(profile);
    return profile;
}

} // namespace v4l2double
