// Reading the descriptors a program hands over into the library's own copy: the program may
// change or free its descriptors after the call, and a damaged one must not take the status
// window down with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "turnix/turnix.h"

namespace turnix {

// More entries than a status window can show is a damaged descriptor.
inline constexpr std::size_t kMaxEntries = 64;
// Texts are cut here; a status window line holds far less.
inline constexpr std::size_t kMaxText = 255;

struct Entry {
    std::string text;
    bool enabled = true;
};

struct List {
    std::string caption;
    std::vector<Entry> entries;
    std::size_t current = 0;
    bool ring = false;
};

struct Hint {
    std::string name;
    std::string detail;
    std::string up;
    std::string down;
    std::string confirm;
};

// A text as the status window keeps it: at most kMaxText bytes, cut before a split character,
// with every byte that is not valid UTF-8 shown as '?'. A null pointer reads as "".
std::string readText(const char* text);

// Nothing for a descriptor that is not one: a null pointer, a size word other than 32, no
// entries or more than kMaxEntries, entries without their pointer or with a size word other
// than 16, or an end word other than -1. Word 7 is not read. A current entry beyond the list
// reads as the first.
std::optional<List> readList(const OtListDescriptor* descriptor);
// Nothing only for a null pointer.
std::optional<Hint> readHint(const OtHint* descriptor);

} // namespace turnix
