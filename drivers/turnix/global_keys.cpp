#include "global_keys.h"

#include <array>

namespace turnix {
namespace {

constexpr UINT kBase = MOD_CONTROL | MOD_ALT;
// Held down, a turning key keeps turning; pressing and showing happen once per press.
constexpr UINT kOnce = MOD_NOREPEAT;
constexpr int kFirstId = 0x7100; // hot key ids of the status window: kFirstId + index

using Action = GlobalKey::Action;
constexpr std::array<GlobalKey, 7> kKeys{{
    {Action::Up, false, kBase, VK_PRIOR},
    {Action::Down, false, kBase, VK_NEXT},
    {Action::Press, false, kBase | kOnce, VK_RETURN},
    {Action::Up, true, kBase | MOD_SHIFT, VK_PRIOR},
    {Action::Down, true, kBase | MOD_SHIFT, VK_NEXT},
    {Action::Press, true, kBase | MOD_SHIFT | kOnce, VK_RETURN},
    {Action::ShowHide, false, kBase | kOnce, VK_HOME},
}};

} // namespace

GlobalKey globalKeyOf(int id) {
    const int index = id - kFirstId;
    if (index < 0 || index >= static_cast<int>(kKeys.size())) {
        return GlobalKey{};
    }
    return kKeys[static_cast<std::size_t>(index)];
}

void registerGlobalKeys(HWND window) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        RegisterHotKey(window, kFirstId + static_cast<int>(i), kKeys[i].modifiers,
                       kKeys[i].virtualKey);
    }
}

void unregisterGlobalKeys(HWND window) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        UnregisterHotKey(window, kFirstId + static_cast<int>(i));
    }
}

} // namespace turnix
