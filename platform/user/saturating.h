// Coordinate arithmetic that cannot overflow. Window positions come from the registry and from
// callers unchecked, so a sum or difference of two coordinates stops at the ends of the int
// range instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform::user {

inline int saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
inline int addClamped(int a, int b) {
    return saturate(std::int64_t{a} + b);
}
inline int subClamped(int a, int b) {
    return saturate(std::int64_t{a} - b);
}

} // namespace platform::user
