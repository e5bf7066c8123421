#include "user/hot_keys.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "kernel/instance.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

struct HotKey {
    HWND window;
    int id;
    UINT modifiers;
    UINT virtualKey;
};

class HotKeys {
  public:
    BOOL add(HWND window, int id, UINT modifiers, UINT virtualKey) {
        std::lock_guard lock(mutex_);
        forgetGone();
        for (const HotKey& key : keys_) {
            if ((key.virtualKey == virtualKey &&
                 (key.modifiers & kModifierMask) == (modifiers & kModifierMask)) ||
                (key.window == window && key.id == id)) {
                SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
                return FALSE;
            }
        }
        keys_.push_back(HotKey{window, id, modifiers, virtualKey});
        return TRUE;
    }

    BOOL remove(HWND window, int id) {
        std::lock_guard lock(mutex_);
        const auto before = keys_.size();
        std::erase_if(keys_,
                      [&](const HotKey& key) { return key.window == window && key.id == id; });
        if (keys_.size() == before) {
            SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
            return FALSE;
        }
        return TRUE;
    }

    bool take(UINT virtualKey, UINT modifiers, bool repeat) {
        std::lock_guard lock(mutex_);
        forgetGone();
        for (const HotKey& key : keys_) {
            if (key.virtualKey == virtualKey && (key.modifiers & kModifierMask) == modifiers) {
                if (!repeat || (key.modifiers & MOD_NOREPEAT) == 0) {
                    PostMessageA(key.window, WM_HOTKEY, static_cast<WPARAM>(key.id),
                                 MAKELPARAM(modifiers, virtualKey));
                }
                return true;
            }
        }
        return false;
    }

  private:
    // A destroyed window's keys go with it.
    void forgetGone() {
        std::erase_if(keys_, [](const HotKey& key) { return !IsWindow(key.window); });
    }

    std::mutex mutex_;
    std::vector<HotKey> keys_;
};

HotKeys& hotKeys() {
    return service<HotKeys>();
}

bool held(const KeyboardState& keys, UINT virtualKey) {
    return (keys[virtualKey] & 0x80) != 0;
}

} // namespace

bool takeHotKey(UINT virtualKey, const KeyboardState& keys, bool repeat) {
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
        return false; // a modifier alone is never a hot key here
    default:
        break;
    }
    UINT modifiers = 0;
    modifiers |= held(keys, VK_MENU) ? MOD_ALT : 0;
    modifiers |= held(keys, VK_CONTROL) ? MOD_CONTROL : 0;
    modifiers |= held(keys, VK_SHIFT) ? MOD_SHIFT : 0;
    modifiers |= held(keys, VK_LWIN) || held(keys, VK_RWIN) ? MOD_WIN : 0;
    return hotKeys().take(virtualKey, modifiers, repeat);
}

} // namespace platform::user

extern "C" PLATFORM_API BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
    if (!IsWindow(window) || virtualKey == 0 || virtualKey > 0xFF) {
        SetLastError(window != nullptr && !IsWindow(window) ? ERROR_INVALID_WINDOW_HANDLE
                                                            : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return platform::user::hotKeys().add(window, id, modifiers, virtualKey);
}

extern "C" PLATFORM_API BOOL UnregisterHotKey(HWND window, int id) {
    return platform::user::hotKeys().remove(window, id);
}
