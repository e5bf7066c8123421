/*
 * Converts a hive tree to and from its text form. format writes the header and then walks the tree
 * depth first without recursion. It writes a section for each key that needs one and a line for
 * each value, with the data rendered by formatData and quote. parse splits the text on newlines
 * and hands each line, with its 1-based number, to Parser. Parser checks the header on the first
 * line, builds keys from [path] lines and values from name=type:data lines, and stops at the first
 * error; value lines fill the key of the last section read.
 */
#include "registry/hive_text.h"

#include <cstdint>
#include <set>
#include <vector>

#include "registry/hive_limits.h"

namespace platform::hive {
namespace {

// Type numbers whose data formatData and parseData write as a 0x number; dword data must then be
// exactly 4 bytes and qword data 8.
constexpr std::uint32_t kTypeDword = 4;
constexpr std::uint32_t kTypeQword = 11;

struct TypeName {
    std::uint32_t type;
    std::string_view name;
};
// parseType and typeName both search this table, so a name added here is both written and
// accepted; any other type travels as its decimal number.
constexpr TypeName kTypeNames[] = {{0, "none"},  {1, "sz"},       {2, "expand_sz"}, {3, "binary"},
                                   {4, "dword"}, {7, "multi_sz"}, {11, "qword"}};

// ASCII control bytes, 0x00 to 0x1F and DEL: key names may hold none, and quoted text must escape
// them.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// The value of one hexadecimal digit in either case, or -1, which every caller tests to reject the
// input.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Types whose data formatData may show as quoted text; the rest appear as hex: or 0x.
bool isStringType(std::uint32_t type) {
    return type == 1 || type == 2 || type == 6 || type == 7;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the byte there starts none.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the second byte must be A0..BF, and after ED it must be 80..9F; this rejects
        // overlong three-byte forms and the surrogate range.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs 90..BF to rule out overlong forms, and F4 needs 80..8F to stay at or below
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first so no byte past the end is read: E2 82 at the very end gives 0,
    // because 3 bytes are needed.
    if (i + length > s.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Two lower-case digits, high nibble first: 0x4A becomes "4a".
void appendHexByte(std::string& out, unsigned char c) {
    static constexpr char digits[] = "0123456789abcdef";
    out += digits[c >> 4];
    out += digits[c & 15];
}

// Writes bytes as a quoted text that LineReader::quoted reads back to the same bytes. Well-formed
// UTF-8 sequences stand as they are, and control bytes without a short escape become \xHH.
std::string quote(std::string_view bytes) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            if (std::size_t n = utf8Length(bytes, i); n > 0) {
                out.append(bytes.substr(i, n));
                i += n;
                continue;
            }
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case 0:
            out += "\\0";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // A lone byte of 0x80 or above also lands here, since the UTF-8 test failed for it: a
            // stray 0xFF becomes \xff.
            if (isControl(c) || c >= 0x80) {
                out += "\\x";
                appendHexByte(out, c);
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

// Picks the form that parseData turns back into the same type and bytes. A dword or qword of the
// exact width prints as 0x, with 40 01 00 00 becoming 0x00000140. A string type ending in a zero
// byte prints as quoted text without that byte. A string type without one, empty data included,
// uses raw. Everything else, such as a 3-byte dword, uses hex:.
std::string formatData(const Value& value) {
    const std::string& data = value.data;
    if ((value.type == kTypeDword && data.size() == 4) ||
        (value.type == kTypeQword && data.size() == 8)) {
        std::string out = "0x";
        // Counts down from the last byte, so the most significant byte of the little-endian data
        // is written first.
        for (std::size_t i = data.size(); i-- > 0;) {
            appendHexByte(out, static_cast<unsigned char>(data[i]));
        }
        return out;
    }
    if (isStringType(value.type)) {
        // Only one trailing zero is dropped, because parseData adds exactly one back: the data
        // ab\0\0 prints as "ab\0".
        if (!data.empty() && data.back() == '\0') {
            return quote(std::string_view(data).substr(0, data.size() - 1));
        }
        return "raw" + quote(data);
    }
    // Empty data of a non-string type is written as hex: alone.
    std::string out = "hex:";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendHexByte(out, static_cast<unsigned char>(data[i]));
    }
    return out;
}

std::string typeName(std::uint32_t type) {
    for (const auto& known : kTypeNames) {
        if (known.type == type) {
            return std::string(known.name);
        }
    }
    return std::to_string(type);
}

// Writes one [path] section and its values. The top key without values is left out, since it
// always exists. Any other key without values is left out only when subkeys below it imply it; an
// empty leaf must be written or parse would lose it.
void formatSection(const Key& key, const std::string& path, bool top, std::string& out) {
    if (key.values().empty() && (top || !key.subkeys().empty())) {
        return; // implied by the keys below it
    }
    out += "\n[";
    out += path;
    out += "]\n";
    for (const auto& value : key.values()) {
        // The default value, named "", is written as @; parse also takes a quoted empty name as
        // that same value.
        out += value.name.empty() ? std::string("@") : quote(value.name);
        out += '=';
        out += typeName(value.type);
        out += ':';
        out += formatData(value);
        out += '\n';
    }
}

// Depth first, in listing order, without recursion. One path string grows on the way down and
// shrinks on the way up, so memory stays linear in the text written however deep the tree.
void formatTree(const Key& root, std::string& out) {
    // One level of the walk: which key, how far through its subkeys, and where to cut path on the
    // way back up.
    struct Step {
        const Key* key;
        std::size_t next;       // the subkey to visit next
        std::size_t pathLength; // the path's length before this key's name was added
    };
    std::string path;
    std::vector<Step> stack{{&root, 0, 0}};
    formatSection(root, path, true, out);
    while (!stack.empty()) {
        Step& step = stack.back();
        // All subkeys are done, so path goes back to its length before this key's name; popping
        // leaves step dangling, hence the continue.
        if (step.next == step.key->subkeys().size()) {
            path.resize(step.pathLength);
            stack.pop_back();
            continue;
        }
        // step.next advances before push_back, because push_back may reallocate the stack and
        // leave step dangling.
        const Key& sub = *step.key->subkeys()[step.next++];
        const std::size_t before = path.size();
        // Top-level keys get no leading backslash: for root, Software, then Run below it, the
        // paths are Software and Software\Run.
        if (stack.size() > 1) {
            path += '\\';
        }
        path += sub.name();
        formatSection(sub, path, false, out);
        stack.push_back({&sub, 0, before});
    }
}

// Reads one line of the text form; pos walks along it.
class LineReader {
  public:
    explicit LineReader(std::string_view line) : line_(line) {}

    bool atEnd() const { return pos_ == line_.size(); }
    // Gives '\0' at the end of the line, so callers can test for a character without calling atEnd
    // first.
    char peek() const { return atEnd() ? '\0' : line_[pos_]; }
    // Consumes the prefix only when the rest of the line starts with it; otherwise the position is
    // unchanged.
    bool take(std::string_view prefix) {
        if (line_.substr(pos_).starts_with(prefix)) {
            pos_ += prefix.size();
            return true;
        }
        return false;
    }
    void skipBlanks() {
        while (!atEnd() && (line_[pos_] == ' ' || line_[pos_] == '\t')) {
            ++pos_;
        }
    }
    // The run of ASCII letters, digits and underscores at the position, possibly empty. Type
    // names, hex bytes and 0x digits are all read with it, so any other character ends the word
    // and is left for the caller to check.
    std::string_view word() {
        const std::size_t start = pos_;
        while (!atEnd()) {
            const char c = line_[pos_];
            if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                  (c >= 'A' && c <= 'Z'))) {
                break;
            }
            ++pos_;
        }
        return line_.substr(start, pos_ - start);
    }

    // A quoted text at the current position; an error message or nullopt.
    std::optional<std::string> quoted(std::string& out) {
        if (!take("\"")) {
            return "expected a quoted text";
        }
        while (true) {
            if (atEnd()) {
                return "a quoted text is not closed";
            }
            // Raw control bytes are refused even though quote never writes them, so a tab typed
            // inside a value must be escaped.
            const auto c = static_cast<unsigned char>(line_[pos_++]);
            if (c == '"') {
                return std::nullopt;
            }
            if (isControl(c)) {
                return "a control character stands in a quoted text; write it as \\xHH";
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (atEnd()) {
                return "a quoted text ends in a lone backslash";
            }
            const char e = line_[pos_++];
            switch (e) {
            case '\\':
            case '"':
                out += e;
                break;
            case '0':
                out += '\0';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                // Two characters must remain after the x. With \x4 at the end of the line, high is
                // -1; with \x4g, low is -1. Both give the error below.
                const int high = pos_ + 1 < line_.size() ? hexDigit(line_[pos_]) : -1;
                const int low = high >= 0 ? hexDigit(line_[pos_ + 1]) : -1;
                if (low < 0) {
                    return "\\x must be followed by two hexadecimal digits";
                }
                // For \x41, this is 4*16+1 = 65, the byte 'A'; every byte from 00 to ff can be
                // written this way.
                out += static_cast<char>(high * 16 + low);
                pos_ += 2;
                break;
            }
            default:
                return "unknown escape in a quoted text (known: \\\\ \\\" \\0 \\n \\r \\t \\xHH)";
            }
        }
    }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// Strips spaces and tabs at both ends and carriage returns at the end, so CRLF text parses like LF
// text.
std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// Accepts a table name or a decimal number up to 0xFFFFFFFF. The limit is checked after every
// digit, so the 64-bit sum never passes 10 * 0xFFFFFFFF + 9; 4294967296 fails on its last digit.
// Table names match only in lower case.
std::optional<std::string> parseType(std::string_view word, std::uint32_t& type) {
    for (const auto& known : kTypeNames) {
        if (word == known.name) {
            type = known.type;
            return std::nullopt;
        }
    }
    if (word.empty()) {
        return "expected a value type (none, sz, expand_sz, binary, dword, multi_sz, qword or "
               "a number)";
    }
    std::uint64_t number = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return "unknown value type \"" + std::string(word.substr(0, 32)) + "\"";
        }
        number = number * 10 + static_cast<unsigned>(c - '0');
        if (number > 0xFFFFFFFFu) {
            return "value type number too large";
        }
    }
    type = static_cast<std::uint32_t>(number);
    return std::nullopt;
}

// Reads the data after type: into data, which must start empty; the first characters choose the
// form. The type matters only for 0x, which it sizes; quoted, raw and hex data are accepted for
// any type.
std::optional<std::string> parseData(LineReader& in, std::uint32_t type, std::string& data) {
    if (in.peek() == '"') {
        auto error = in.quoted(data);
        // Plain quoted text always gets one terminating zero, the one formatData strips.
        data += '\0';
        return error;
    }
    if (in.take("raw")) {
        return in.quoted(data);
    }
    if (in.take("hex:")) {
        while (!in.atEnd()) {
            // data is empty only before the first byte, so every later byte needs a comma before
            // it. hex:01,02 reads two bytes, while hex:0102 fails because word takes all four
            // digits.
            if (!data.empty() && !in.take(",")) {
                return "hex: bytes are two hexadecimal digits separated by commas";
            }
            const std::string_view digits = in.word();
            if (digits.size() != 2 || hexDigit(digits[0]) < 0 || hexDigit(digits[1]) < 0) {
                return "hex: bytes are two hexadecimal digits separated by commas";
            }
            data += static_cast<char>(hexDigit(digits[0]) * 16 + hexDigit(digits[1]));
        }
        return std::nullopt;
    }
    if (in.take("0x")) {
        // Width in bytes; there may be fewer digits than twice the width, so 0x140 for a dword
        // becomes the bytes 40 01 00 00.
        const std::size_t width = type == kTypeDword ? 4 : type == kTypeQword ? 8 : 0;
        if (width == 0) {
            return "a 0x number is data of dword and qword values only";
        }
        const std::string_view digits = in.word();
        // At most 8 or 16 digits, so the number always fits in 64 bits.
        if (digits.empty() || digits.size() > width * 2) {
            return "the 0x number has too many or no digits";
        }
        std::uint64_t number = 0;
        for (char c : digits) {
            const int d = hexDigit(c);
            if (d < 0) {
                return "the 0x number has a character that is no hexadecimal digit";
            }
            number = number * 16 + static_cast<unsigned>(d);
        }
        // Exactly width bytes, lowest first, with zero padding above the digits given.
        for (std::size_t i = 0; i < width; ++i) {
            data += static_cast<char>((number >> (8 * i)) & 0xFF);
        }
        return std::nullopt;
    }
    return "expected the data: \"text\", raw\"text\", hex:bytes or a 0x number";
}

// Builds the tree in root_ line by line. current_ is the key that value lines fill, and listed_
// holds the keys already given a section. Keys and values read before an error stay in root_.
class Parser {
  public:
    Parser(std::string_view header, Key& root) : header_(header), root_(root) {}

    std::optional<std::string> line(std::size_t number, std::string_view text) {
        // The first line must be the header itself, apart from surrounding blanks; it is never
        // taken as a comment or section.
        if (number == 1) {
            if (trimmed(text) != header_) {
                return "the first line must be \"" + std::string(header_) + "\"";
            }
            return std::nullopt;
        }
        text = trimmed(text);
        // ; and # mark a comment only at the start of a line; later on they are ordinary content.
        if (text.empty() || text.front() == ';' || text.front() == '#') {
            return std::nullopt;
        }
        if (text.front() == '[') {
            return section(text);
        }
        return value(text);
    }

  private:
    // Walks the backslash-separated names from the top key, creating each missing key with
    // addSubkey, and makes the last one current; [] leaves the path empty and selects the top key
    // itself.
    std::optional<std::string> section(std::string_view text) {
        if (text.size() < 2 || text.back() != ']') {
            return "a [key] line must end with ]";
        }
        std::string_view path = text.substr(1, text.size() - 2);
        Key* key = &root_;
        std::size_t depth = 0;
        while (!path.empty()) {
            const std::size_t cut = path.find('\\');
            const std::string_view name = path.substr(0, cut);
            if (!validKeyName(name)) {
                return "a key name is empty or holds a control character";
            }
            if (name.size() > kMaxKeyName) {
                return "a key name is longer than " + std::to_string(kMaxKeyName) + " characters";
            }
            // depth counts names, so [A\B] has depth 2.
            if (++depth > kMaxDepth) {
                return "a key lies deeper than " + std::to_string(kMaxDepth) + " levels";
            }
            key = &key->addSubkey(name);
            // After the last name, cut is npos and path becomes empty, ending the loop. A trailing
            // backslash also empties path, but with a cut found, which the test below refuses.
            path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
            if (cut != std::string_view::npos && path.empty()) {
                return "a key name is empty or holds a control character";
            }
        }
        // Keys match by case-insensitive name, so [A] then [a] reach the same Key and count as a
        // repeat. Keys created only as parents of a deeper section are not in listed_, so [A\B]
        // followed by [A] is allowed.
        if (!listed_.insert(key).second) {
            return "this key is listed twice";
        }
        current_ = key;
        return std::nullopt;
    }

    // Expects @ or a quoted name, then =, the type word, :, the data, and nothing after. Blanks
    // are allowed around = but not around the colon.
    std::optional<std::string> value(std::string_view text) {
        if (current_ == nullptr) {
            return "a value line stands before the first [key] line";
        }
        LineReader in(text);
        std::string name;
        if (!in.take("@")) {
            if (in.peek() != '"') {
                return "expected a [key] line or a value line (\"name\"=type:data)";
            }
            if (auto error = in.quoted(name)) {
                return error;
            }
        }
        in.skipBlanks();
        if (!in.take("=")) {
            return "expected = after the value name";
        }
        in.skipBlanks();
        std::uint32_t type = 0;
        if (auto error = parseType(in.word(), type)) {
            return error;
        }
        if (!in.take(":")) {
            return "expected : after the value type";
        }
        std::string data;
        if (auto error = parseData(in, type, data)) {
            return error;
        }
        if (!in.atEnd()) {
            return "unexpected text after the value's data";
        }
        // value uses sameName, so names differing only in case count as the same value.
        if (current_->value(name) != nullptr) {
            return "this value is listed twice in its key";
        }
        current_->setValue(name, type, std::move(data));
        return std::nullopt;
    }

    std::string_view header_;
    Key& root_;
    Key* current_ = nullptr;
    std::set<const Key*> listed_;
};

} // namespace

// key_path.cpp also applies this to Reg* paths; a backslash is refused because it separates names
// in a section path.
bool validKeyName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (c == '\\' || isControl(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::optional<ParseError> parse(std::string_view text, std::string_view header, Key& root) {
    Parser parser(header, root);
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size() || number == 0) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++number;
        if (auto message = parser.line(number, line)) {
            return ParseError{number, std::move(*message)};
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Each section begins with "\n[", so a blank line stands before every section, the first included.
std::string format(const Key& root, std::string_view header) {
    std::string out(header);
    out += '\n';
    formatTree(root, out);
    return out;
}

} // namespace platform::hive
