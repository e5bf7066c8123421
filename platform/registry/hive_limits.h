// The registry's limits, as Windows has them, and the largest hive file this platform reads.
// The Reg* calls refuse what would pass them; a hive file beyond them is damaged.
#pragma once

#include <cstddef>

namespace platform::hive {

// Characters in one key name.
inline constexpr std::size_t kMaxKeyName = 255;
// Levels of keys below a hive's top key.
inline constexpr std::size_t kMaxDepth = 512;
// A hive file is read whole into memory, so its size is bounded.
inline constexpr std::size_t kMaxHiveBytes = std::size_t{64} << 20;

} // namespace platform::hive
