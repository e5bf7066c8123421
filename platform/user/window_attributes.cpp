// What a window is: its text, its long values, its class name, its properties, its thread.
// Windows of other processes answer from their station record: title, class, thread and
// process; their properties belong to their own process, so GetPropA answers none.
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "user/messaging.h"
#include "user/names.h"
#include "user/top_level.h"
#include "user/window_station.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Property names compare without regard to case; an atom is its own name.
std::string propertyKey(LPCSTR name) {
    if (reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF) {
        // Built by insert, not operator+: GCC 12 warns falsely (-Wrestrict) on "#" + string.
        std::string atom = std::to_string(reinterpret_cast<std::uintptr_t>(name));
        atom.insert(0, 1, '#');
        return atom;
    }
    return foldedName(name);
}

int copyText(const std::string& text, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

bool validExtraIndex(const Window& window, int index, std::size_t bytes) {
    return index >= 0 && static_cast<std::size_t>(index) + bytes <= window.extra.size();
}

LONG_PTR getLong(HWND handle, int index, std::size_t bytes) {
    auto guard = windows().lock();
    Window* window = windows().get(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure());
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window->parent != nullptr ? window->parent
                                                                    : window->owner);
    case GWLP_ID:
        return window->id;
    case GWLP_USERDATA:
        return window->userData;
    default:
        if (!validExtraIndex(*window, index, bytes)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG_PTR value = 0;
        std::memcpy(&value, window->extra.data() + index, bytes);
        return bytes == sizeof(LONG) ? static_cast<LONG>(value) : value;
    }
}

LONG_PTR setLong(HWND handle, int index, LONG_PTR value, std::size_t bytes) {
    std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return 0;
    }
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        STYLESTRUCT change{};
        {
            auto guard = windows().lock();
            change.styleOld = index == GWL_STYLE ? window->style : window->exStyle;
        }
        change.styleNew = static_cast<DWORD>(value);
        sendMessage(*window, WM_STYLECHANGING, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&change));
        {
            auto guard = windows().lock();
            (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
            announce(*window);
        }
        sendMessage(*window, WM_STYLECHANGED, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&change));
        return static_cast<LONG>(change.styleOld);
    }
    auto guard = windows().lock();
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        // Subclassing: the next message already goes to the new procedure.
        old = reinterpret_cast<LONG_PTR>(window->procedure());
        window->setProcedure(reinterpret_cast<WNDPROC>(value));
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(window->owner);
        if (window->parent == nullptr) {
            window->owner = reinterpret_cast<HWND>(value);
        }
        return old;
    case GWLP_ID:
        old = window->id;
        window->id = value;
        return old;
    case GWLP_USERDATA:
        old = window->userData;
        window->userData = value;
        return old;
    default:
        if (!validExtraIndex(*window, index, bytes)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        std::memcpy(&old, window->extra.data() + index, bytes);
        std::memcpy(window->extra.data() + index, &value, bytes);
        return bytes == sizeof(LONG) ? static_cast<LONG>(old) : old;
    }
}

} // namespace
} // namespace platform::user

extern "C" {

PLATFORM_API BOOL IsWindow(HWND handle) {
    using namespace platform::user;
    if (handle == nullptr) {
        return FALSE;
    }
    if (handle == GetDesktopWindow() || windows().find(handle)) {
        return TRUE;
    }
    return station().lookup(handle) ? TRUE : FALSE;
}

PLATFORM_API DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    using namespace platform::user;
    if (auto window = handle != nullptr ? windows().find(handle) : nullptr) {
        if (processId != nullptr) {
            *processId = GetCurrentProcessId();
        }
        return window->threadId();
    }
    if (auto record = handle != nullptr ? station().lookup(handle) : std::nullopt) {
        if (processId != nullptr) {
            *processId = record->processId;
        }
        return record->threadId;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

PLATFORM_API LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

// A window of this process answers through WM_GETTEXT, so controls keep their own text.
PLATFORM_API int GetWindowTextA(HWND handle, LPSTR buffer, int size) {
    using namespace platform::user;
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
    if (auto window = handle != nullptr ? windows().find(handle) : nullptr) {
        if (buffer == nullptr || size <= 0) {
            return 0;
        }
        return static_cast<int>(sendMessage(*window, WM_GETTEXT, static_cast<WPARAM>(size),
                                            reinterpret_cast<LPARAM>(buffer)));
    }
    if (auto record = handle != nullptr ? station().lookup(handle) : std::nullopt) {
        return copyText(record->title, buffer, size);
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

PLATFORM_API int GetWindowTextLengthA(HWND handle) {
    using namespace platform::user;
    if (auto window = handle != nullptr ? windows().find(handle) : nullptr) {
        return static_cast<int>(sendMessage(*window, WM_GETTEXTLENGTH, 0, 0));
    }
    if (auto record = handle != nullptr ? station().lookup(handle) : std::nullopt) {
        return static_cast<int>(record->title.size());
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

PLATFORM_API BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    using namespace platform::user;
    auto window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    return sendMessage(*window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

PLATFORM_API int GetClassNameA(HWND handle, LPSTR buffer, int size) {
    using namespace platform::user;
    if (auto window = handle != nullptr ? windows().find(handle) : nullptr) {
        return copyText(window->windowClass().name, buffer, size);
    }
    if (auto record = handle != nullptr ? station().lookup(handle) : std::nullopt) {
        return copyText(record->className, buffer, size);
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

PLATFORM_API LONG GetWindowLongA(HWND window, int index) {
    return static_cast<LONG>(platform::user::getLong(window, index, sizeof(LONG)));
}

PLATFORM_API LONG SetWindowLongA(HWND window, int index, LONG value) {
    return static_cast<LONG>(platform::user::setLong(window, index, value, sizeof(LONG)));
}

PLATFORM_API LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    return platform::user::getLong(window, index, sizeof(LONG_PTR));
}

PLATFORM_API LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    return platform::user::setLong(window, index, value, sizeof(LONG_PTR));
}

PLATFORM_API BOOL SetPropA(HWND handle, LPCSTR name, HANDLE data) {
    using namespace platform::user;
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto guard = windows().lock();
    Window* window = windows().get(handle);
    if (window == nullptr) {
        SetLastError(IsWindow(handle) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    window->properties[propertyKey(name)] = data;
    return TRUE;
}

PLATFORM_API HANDLE GetPropA(HWND handle, LPCSTR name) {
    using namespace platform::user;
    if (name == nullptr) {
        return nullptr;
    }
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        return nullptr;
    }
    auto it = window->properties.find(propertyKey(name));
    return it == window->properties.end() ? nullptr : it->second;
}

PLATFORM_API HANDLE RemovePropA(HWND handle, LPCSTR name) {
    using namespace platform::user;
    if (name == nullptr) {
        return nullptr;
    }
    auto guard = windows().lock();
    Window* window = windows().get(handle);
    if (window == nullptr) {
        return nullptr;
    }
    auto it = window->properties.find(propertyKey(name));
    if (it == window->properties.end()) {
        return nullptr;
    }
    HANDLE data = it->second;
    window->properties.erase(it);
    return data;
}
}
