// UTF-8 and UTF-16 text for the runtime's own use.
#pragma once

#include <string>
#include <string_view>

#include "win/ole.h"

namespace platform::media {

std::string narrow(std::u16string_view text);
std::u16string widen(std::string_view text);
// A copy in task memory for a caller who frees it with CoTaskMemFree; null when out of memory.
LPOLESTR taskString(std::u16string_view text);

} // namespace platform::media
