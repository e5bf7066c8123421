// A stand-in for libTessvid that exports only some entry points and records every call, so the
// binding's handling of missing names and the retry rule can be checked call by call. Built
// three times: FAKE_TESSVID_VARIANT 1 lacks the readiness poll and the contrast pair, 2 lacks
// the open call and the direction poll, 3 has all of the stand-in's entry points.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "win/windef.h"

struct TsCamera;

namespace faketessvid {

struct Call {
    std::string name;
    TsCamera* handle;
    int value;
};

struct State {
    std::vector<Call> calls;
    // Replies of the setters, front first; once empty every setter answers `reply`.
    std::deque<DWORD> replies;
    DWORD reply = 0;
    DWORD direction = 1;
    // TS_GetCameraReady answers 1 from this call on (counting from 1); 0: never.
    std::size_t readyFromCall = 0;
    DWORD brightness = 33;
    TsCamera* openResult = nullptr;

    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const Call& call : calls)
            n += call.name == name ? 1 : 0;
        return n;
    }
};

// Exported by the fake as "FakeTessvid_State".
using StateFn = State* (*)();

} // namespace faketessvid
