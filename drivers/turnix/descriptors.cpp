/*
 * Reads the texts, lists and hints that callers hand over into owned copies. readText keeps at
 * most kMaxText bytes of UTF-8, shows each invalid byte as '?', and cuts before a character that
 * would not fit. readList checks the descriptor's header words and each entry's size before
 * copying, while readHint copies five texts after a null check.
 */
#include "descriptors.h"

#include <cstring>

namespace turnix {
namespace {

// Length of the UTF-8 sequence starting at text[at], 0 when it is not a valid one.
std::size_t sequenceLength(const unsigned char* text, std::size_t at, std::size_t length) {
    const unsigned char lead = text[at];
    // ASCII is a sequence of one byte.
    if (lead < 0x80) {
        return 1;
    }
    std::size_t size = 0;
    std::uint32_t lowest = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        size = 2;
        lowest = 0x80;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3;
        lowest = 0x800;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4;
        lowest = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut by the end of the read text is invalid here.
    if (at + size > length) {
        return 0;
    }
    for (std::size_t i = 1; i < size; ++i) {
        if ((text[at + i] & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds its low six bits. C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
        code = (code << 6) | (text[at + i] & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return size;
}

} // namespace

std::string readText(const char* text) {
    if (text == nullptr) {
        return {};
    }
    // Read one byte past the limit at most, so a cut can tell a whole character from a split one.
    const std::size_t length = ::strnlen(text, kMaxText + 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::string out;
    std::size_t at = 0;
    while (at < length) {
        const std::size_t size = sequenceLength(bytes, at, length);
        // An invalid byte is skipped on its own and becomes one '?', so decoding picks up again at
        // the next byte.
        const std::size_t taken = size == 0 ? 1 : size;
        // With 253 bytes kept, a three-byte character would make 256, so the text ends at 253 and
        // no '?' is added.
        if (out.size() + taken > kMaxText) {
            break;
        }
        if (size == 0) {
            out.push_back('?');
        } else {
            out.append(text + at, size);
        }
        at += taken;
    }
    return out;
}

std::optional<List> readList(const OtListDescriptor* descriptor) {
    // The end word must be all ones. A count of at most kMaxEntries bounds both the reserve and
    // the loop.
    if (descriptor == nullptr || descriptor->size != kTurnixListSize ||
        descriptor->entries == nullptr || descriptor->count == 0 ||
        descriptor->count > kMaxEntries || descriptor->end != 0xFFFFFFFFu) {
        return std::nullopt;
    }
    List list;
    list.caption = readText(descriptor->caption);
    list.ring = descriptor->ring != 0;
    list.entries.reserve(descriptor->count);
    for (DWORD i = 0; i < descriptor->count; ++i) {
        const OtListEntry& entry = descriptor->entries[i];
        // One entry with a wrong size word refuses the whole list, and nothing partial is
        // returned.
        if (entry.size != kTurnixEntrySize) {
            return std::nullopt;
        }
        // A null entry text reads as "".
        list.entries.push_back(Entry{readText(entry.text), entry.enabled != 0});
    }
    // For example, current 5 in a list of 3 becomes 0.
    list.current = descriptor->current < descriptor->count ? descriptor->current : 0;
    return list;
}

std::optional<Hint> readHint(const OtHint* descriptor) {
    if (descriptor == nullptr) {
        return std::nullopt;
    }
    // Each null text field reads as "", so a hint with no texts is still accepted.
    return Hint{readText(descriptor->name), readText(descriptor->detail), readText(descriptor->up),
                readText(descriptor->down), readText(descriptor->confirm)};
}

} // namespace turnix
