#include "user/help/help_placement.h"

#include <cstdint>
#include <cstring>

#include "win/registry.h"

namespace platform::help {
namespace {

constexpr int kSmallest = 160;
// Enough of the caption on the screen to take hold of it.
constexpr int kReachable = 40;

bool fitsScreen(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    return width >= kSmallest && height >= kSmallest && width <= 4 * screenWidth &&
           height <= 4 * screenHeight && rect.right >= kReachable &&
           rect.left <= screenWidth - kReachable && rect.top >= 0 &&
           rect.top <= screenHeight - kReachable;
}

} // namespace

std::optional<RECT> storedPlacement() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kPlacementKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::int32_t values[4] = {};
    DWORD type = 0;
    DWORD size = sizeof values;
    const LONG read = RegQueryValueExA(key, kPlacementValue, nullptr, &type,
                                       reinterpret_cast<BYTE*>(values), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_BINARY || size != sizeof values)
        return std::nullopt;
    const RECT rect{values[0], values[1], values[2], values[3]};
    if (!fitsScreen(rect))
        return std::nullopt;
    return rect;
}

void storePlacement(const RECT& rect) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kPlacementKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    const std::int32_t values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    RegSetValueExA(key, kPlacementValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(values),
                   sizeof values);
    RegCloseKey(key);
}

} // namespace platform::help
