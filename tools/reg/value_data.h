// Value types and data as the command line writes them and as query shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace regtool {

// REG_SZ and the other names; throws Failure for an unknown one.
std::uint32_t parseType(const std::string& name);
std::string typeName(std::uint32_t type);

// The bytes that /d DATA stands for with a type (REG_SZ gets its terminating zero); a missing
// /d is an empty string or zero. Throws Failure when the data does not suit the type.
std::string parseData(std::uint32_t type, const std::optional<std::string>& data);

// The data as "reg query" shows it.
std::string showData(std::uint32_t type, const std::string& bytes);

} // namespace regtool
