// A stand-in for the thumb-wheel library that records every call and, for the calls that hand
// over a descriptor, the descriptor's words read the way the library reads them: 32-bit numbers,
// and pointer words that take a pointer's width and alignment. FAKE_TURNIX_PARTIAL builds it
// without OtChangeListViewDefaultItem and OtMoveToLaunchState.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "win/windef.h"

namespace faketurnix {

struct EntrySeen {
    DWORD size = 0;
    std::string text;
    DWORD reserved = 0;
    DWORD enabled = 0;
    friend bool operator==(const EntrySeen&, const EntrySeen&) = default;
};

// A list descriptor: words 1 to 8, with the entries and caption read through their pointers.
struct ListSeen {
    DWORD size = 0;
    bool hasEntries = false;
    DWORD count = 0;
    DWORD current = 0;
    DWORD ring = 0;
    std::string caption;
    DWORD unused = 0;
    DWORD end = 0;
    std::vector<EntrySeen> entries;
    // Bytes from the first word to the end of word 8.
    std::size_t bytes = 0;
};

// A hint: the five texts (a null pointer reads as "(null)") and the two bytes.
struct HintSeen {
    std::array<std::string, 5> texts;
    BYTE first = 0;
    BYTE second = 0;
    friend bool operator==(const HintSeen&, const HintSeen&) = default;
};

struct Call {
    std::string name;
    DWORD connection = 0;
    DWORD mode = 0;
    DWORD item = 0;
    HWND window = nullptr;
    std::optional<ListSeen> list;
    std::optional<HintSeen> hint;
};

struct State {
    std::vector<Call> calls;
    // What OtOpenTurnix answers: the connection, 0 for a refusal.
    DWORD connection = 0x5A;

    std::vector<std::string> names() const {
        std::vector<std::string> seen;
        for (const Call& call : calls)
            seen.push_back(call.name);
        return seen;
    }
    const Call* last(const std::string& name) const {
        for (auto at = calls.rbegin(); at != calls.rend(); ++at)
            if (at->name == name)
                return &*at;
        return nullptr;
    }
};

// Exported by the fake as "FakeTurnix_State".
using StateFn = State* (*)();

} // namespace faketurnix
