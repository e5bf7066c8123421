#include "user/window_classes.h"

#include "kernel/instance.h"
#include "user/names.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// The longest name an atom table holds.
constexpr std::size_t kMaxNameLength = 255;

bool isAtom(LPCSTR nameOrAtom) {
    return reinterpret_cast<std::uintptr_t>(nameOrAtom) <= 0xFFFF;
}

} // namespace

ATOM WindowClasses::add(const WNDCLASSA& info, HICON smallIcon) {
    if (info.lpfnWndProc == nullptr || info.lpszClassName == nullptr ||
        isAtom(info.lpszClassName) || *info.lpszClassName == '\0' ||
        std::char_traits<char>::length(info.lpszClassName) > kMaxNameLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key = foldedName(info.lpszClassName);
    std::lock_guard lock(mutex_);
    if (byName_.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    if (nextAtom_ == 0) { // wrapped past 0xFFFF
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->atom = nextAtom_++;
    windowClass->name = info.lpszClassName;
    windowClass->info = info;
    windowClass->smallIcon = smallIcon;
    // The caller's string need not outlive the registration.
    windowClass->info.lpszClassName = windowClass->name.c_str();
    windowClass->info.lpszMenuName = nullptr;
    byName_.emplace(std::move(key), windowClass);
    return windowClass->atom;
}

std::shared_ptr<const WindowClass> WindowClasses::find(LPCSTR nameOrAtom) const {
    if (nameOrAtom == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    if (isAtom(nameOrAtom)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom));
        for (const auto& [name, windowClass] : byName_) {
            if (windowClass->atom == atom) {
                return windowClass;
            }
        }
        return nullptr;
    }
    auto it = byName_.find(foldedName(nameOrAtom));
    return it == byName_.end() ? nullptr : it->second;
}

WindowClasses& windowClasses() {
    return service<WindowClasses>();
}

} // namespace platform::user

extern "C" PLATFORM_API ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return platform::user::windowClasses().add(*windowClass);
}

extern "C" PLATFORM_API ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WNDCLASSA info{windowClass->style,        windowClass->lpfnWndProc,
                         windowClass->cbClsExtra,   windowClass->cbWndExtra,
                         windowClass->hInstance,    windowClass->hIcon,
                         windowClass->hCursor,      windowClass->hbrBackground,
                         windowClass->lpszMenuName, windowClass->lpszClassName};
    return platform::user::windowClasses().add(info, windowClass->hIconSm);
}
