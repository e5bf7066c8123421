#include "user/menus.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kernel/instance.h"
#include "user/geometry.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// A range of their own, away from windows, modules and device contexts.
constexpr std::uintptr_t kFirstMenu = 0x20000000;
constexpr std::uintptr_t kLastMenu = 0x2FFFFFFC;
constexpr std::uintptr_t kStep = 4;

std::uintptr_t key(HMENU menu) {
    return reinterpret_cast<std::uintptr_t>(menu);
}

} // namespace

HMENU Menus::create(bool) {
    std::lock_guard lock(mutex_);
    do {
        next_ = (next_ == 0 || next_ >= kLastMenu) ? kFirstMenu : next_ + kStep;
    } while (menus_.count(next_) != 0);
    menus_[next_];
    return reinterpret_cast<HMENU>(next_);
}

bool Menus::destroy(HMENU menu) {
    std::vector<MenuItem> items;
    {
        std::lock_guard lock(mutex_);
        auto it = menus_.find(key(menu));
        if (it == menus_.end()) {
            return false;
        }
        items = std::move(it->second);
        menus_.erase(it);
    }
    // Submenus go with their menu.
    for (const auto& item : items) {
        if ((item.flags & MF_POPUP) != 0) {
            destroy(reinterpret_cast<HMENU>(item.id));
        }
    }
    return true;
}

bool Menus::append(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
    std::lock_guard lock(mutex_);
    auto it = menus_.find(key(menu));
    if (it == menus_.end()) {
        return false;
    }
    MenuItem item{flags, id, {}};
    if ((flags & MF_SEPARATOR) == 0 && text != nullptr) {
        item.text = text;
    }
    it->second.push_back(std::move(item));
    return true;
}

std::optional<std::vector<MenuItem>> Menus::items(HMENU menu) const {
    std::lock_guard lock(mutex_);
    auto it = menus_.find(key(menu));
    if (it == menus_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<UINT> Menus::changeFlags(HMENU menu, UINT item, UINT by, UINT set, UINT clear) {
    std::lock_guard lock(mutex_);
    auto it = menus_.find(key(menu));
    if (it == menus_.end()) {
        return std::nullopt;
    }
    auto& items = it->second;
    MenuItem* found = nullptr;
    if ((by & MF_BYPOSITION) != 0) {
        if (item < items.size()) {
            found = &items[item];
        }
    } else {
        auto match = std::find_if(items.begin(), items.end(), [&](const MenuItem& candidate) {
            return (candidate.flags & (MF_POPUP | MF_SEPARATOR)) == 0 && candidate.id == item;
        });
        if (match != items.end()) {
            found = &*match;
        }
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    const UINT old = found->flags;
    found->flags = (found->flags & ~clear) | set;
    return old;
}

Menus& menus() {
    return service<Menus>();
}

HMENU makeSystemMenu(DWORD style) {
    auto& all = menus();
    HMENU menu = all.create(true);
    const bool resizable = (style & WS_THICKFRAME) != 0;
    const bool minBox = (style & WS_MINIMIZEBOX) != 0 && (style & WS_CHILD) == 0;
    const bool maxBox = (style & WS_MAXIMIZEBOX) != 0 && (style & WS_CHILD) == 0;
    if (minBox || maxBox) {
        all.append(menu, MF_STRING, SC_RESTORE, "&Restore");
    }
    all.append(menu, MF_STRING, SC_MOVE, "&Move");
    if (resizable) {
        all.append(menu, MF_STRING, SC_SIZE, "&Size");
    }
    if (minBox) {
        all.append(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    }
    if (maxBox) {
        all.append(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    }
    all.append(menu, MF_SEPARATOR, 0, nullptr);
    all.append(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

} // namespace platform::user

namespace {

const platform::user::MenuItem* findItem(const std::vector<platform::user::MenuItem>& items,
                                         UINT item, UINT flags) {
    if ((flags & MF_BYPOSITION) != 0) {
        return item < items.size() ? &items[item] : nullptr;
    }
    for (const auto& candidate : items) {
        if ((candidate.flags & (MF_POPUP | MF_SEPARATOR)) == 0 && candidate.id == item) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

PLATFORM_API HMENU GetSystemMenu(HWND handle, BOOL revert) {
    using namespace platform::user;
    HMENU old = nullptr;
    HMENU menu = nullptr;
    {
        auto guard = windows().lock();
        Window* window = windows().get(handle);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((window->style & WS_SYSMENU) == 0) {
            return nullptr;
        }
        if (revert) {
            // Back to the standard items, made afresh on the next request.
            old = std::exchange(window->systemMenu, nullptr);
        } else {
            if (window->systemMenu == nullptr) {
                window->systemMenu = makeSystemMenu(window->style);
            }
            menu = window->systemMenu;
        }
    }
    if (old != nullptr) {
        menus().destroy(old);
    }
    return menu;
}

PLATFORM_API HMENU CreateMenu() {
    return platform::user::menus().create(false);
}
PLATFORM_API HMENU CreatePopupMenu() {
    return platform::user::menus().create(true);
}

PLATFORM_API BOOL DestroyMenu(HMENU menu) {
    if (!platform::user::menus().destroy(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

PLATFORM_API BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    if ((flags & (MF_SEPARATOR | MF_POPUP)) == 0 && text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!platform::user::menus().append(menu, flags, id, text)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

PLATFORM_API int GetMenuItemCount(HMENU menu) {
    auto items = platform::user::menus().items(menu);
    if (!items) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(items->size());
}

PLATFORM_API UINT GetMenuItemID(HMENU menu, int position) {
    auto items = platform::user::menus().items(menu);
    if (!items || position < 0 || static_cast<std::size_t>(position) >= items->size()) {
        return static_cast<UINT>(-1);
    }
    const auto& item = (*items)[static_cast<std::size_t>(position)];
    if ((item.flags & MF_POPUP) != 0) {
        return static_cast<UINT>(-1);
    }
    return (item.flags & MF_SEPARATOR) != 0 ? 0 : static_cast<UINT>(item.id);
}

PLATFORM_API int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    auto items = platform::user::menus().items(menu);
    const auto* found = items ? findItem(*items, item, flags) : nullptr;
    if (found == nullptr) {
        return 0;
    }
    if (buffer == nullptr || size <= 0) {
        return static_cast<int>(found->text.size());
    }
    const std::size_t n = std::min(found->text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, found->text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

PLATFORM_API UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto items = platform::user::menus().items(menu);
    const auto* found = items ? findItem(*items, item, flags) : nullptr;
    return found == nullptr ? static_cast<UINT>(-1) : found->flags;
}

PLATFORM_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    const UINT state = enable & (MF_GRAYED | MF_DISABLED);
    auto old = platform::user::menus().changeFlags(menu, item, enable & MF_BYPOSITION, state,
                                                   MF_GRAYED | MF_DISABLED);
    return old ? static_cast<BOOL>(*old & (MF_GRAYED | MF_DISABLED)) : -1;
}
}
