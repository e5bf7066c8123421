// Resources registered as data: string tables per module and language, icons per module and
// id. Module null is the executable. LoadIconA with module null looks at the executable's icons
// first and then at the system's (IDI_...), which have no pixels of their own yet.
#include "platform/resources.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "gdi/canvas.h"
#include "gdi/device_contexts.h"
#include "gdi/drawing.h"
#include "kernel/instance.h"
#include "win/kernel.h"

namespace platform::resources {
namespace {

constexpr std::uintptr_t kFirstIcon = 0x30000000;
constexpr std::uintptr_t kIconStep = 4;
constexpr UINT kFirstSystemIcon = 32512;
constexpr UINT kLastSystemIcon = 32517;

struct Icon {
    HINSTANCE module;
    UINT id;
    std::vector<IconImage> images;
};

class Resources {
  public:
    std::mutex mutex;
    std::map<std::pair<HINSTANCE, WORD>, std::map<UINT, const char*>> strings;
    std::map<std::pair<HINSTANCE, UINT>, std::vector<IconImage>> iconData;
    std::map<std::pair<HINSTANCE, UINT>, HICON> loaded;
    std::map<std::uintptr_t, Icon> icons;
    std::uintptr_t next = kFirstIcon;

    // Caller holds the mutex. One handle per module and id, shared by every load.
    HICON iconFor(HINSTANCE module, UINT id, const std::vector<IconImage>& images) {
        auto& handle = loaded[{module, id}];
        if (handle == nullptr) {
            handle = reinterpret_cast<HICON>(next);
            next += kIconStep;
        }
        icons[reinterpret_cast<std::uintptr_t>(handle)] = Icon{module, id, images};
        return handle;
    }
};

Resources& resources() {
    return service<Resources>();
}

const char* firstSetting() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "";
}

} // namespace

WORD userLanguage() {
    return std::strncmp(firstSetting(), "ja", 2) == 0 ? kJapanese : kEnglish;
}

void registerStrings(HINSTANCE module, WORD language, std::span<const StringEntry> strings) {
    auto& all = resources();
    std::lock_guard lock(all.mutex);
    auto& table = all.strings[{module, language}];
    table.clear();
    for (const auto& entry : strings) {
        table[entry.id] = entry.text;
    }
}

void registerIcon(HINSTANCE module, UINT id, std::span<const IconImage> images) {
    auto& all = resources();
    std::lock_guard lock(all.mutex);
    std::vector<IconImage> copy(images.begin(), images.end());
    all.iconData[{module, id}] = copy;
    // An icon handed out already shows the new images.
    if (auto it = all.loaded.find({module, id}); it != all.loaded.end()) {
        all.iconFor(module, id, copy);
    }
}

// The system icon's id (IDI_*), or 0 for a program's icon.
UINT systemIconId(HICON icon) {
    auto& all = resources();
    std::lock_guard lock(all.mutex);
    auto it = all.icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == all.icons.end() || it->second.module != nullptr || it->second.id < kFirstSystemIcon ||
        it->second.id > kLastSystemIcon) {
        return 0;
    }
    return it->second.id;
}

std::span<const IconImage> iconImages(HICON icon) {
    auto& all = resources();
    std::lock_guard lock(all.mutex);
    auto it = all.icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == all.icons.end()) {
        return {};
    }
    return it->second.images;
}

} // namespace platform::resources

extern "C" {

PLATFORM_API int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    using namespace platform::resources;
    if (buffer == nullptr || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    const char* text = nullptr;
    {
        auto& all = resources();
        std::lock_guard lock(all.mutex);
        for (WORD language : {userLanguage(), kEnglish}) {
            auto table = all.strings.find({instance, language});
            if (table == all.strings.end()) {
                continue;
            }
            if (auto it = table->second.find(id); it != table->second.end()) {
                text = it->second;
                break;
            }
        }
    }
    if (text == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

PLATFORM_API HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    using namespace platform::resources;
    if (!IS_INTRESOURCE(name)) {
        // Icons are registered by number; "#128" names one too.
        if (name == nullptr || name[0] != '#') {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        name = MAKEINTRESOURCEA(std::atoi(name + 1));
    }
    const auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    auto& all = resources();
    std::lock_guard lock(all.mutex);
    if (auto it = all.iconData.find({instance, id}); it != all.iconData.end()) {
        return all.iconFor(instance, id, it->second);
    }
    if (instance == nullptr && id >= kFirstSystemIcon && id <= kLastSystemIcon) {
        return all.iconFor(nullptr, id, {});
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// At the system icon size; an icon without pixels (a system icon) draws its stand-in picture.
PLATFORM_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    using namespace platform::resources;
    {
        auto& all = resources();
        std::lock_guard lock(all.mutex);
        if (all.icons.count(reinterpret_cast<std::uintptr_t>(icon)) == 0) {
            SetLastError(ERROR_INVALID_ICON_HANDLE);
            return FALSE;
        }
    }
    if (!platform::gdi::deviceContexts().find(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const int size = GetSystemMetrics(SM_CXICON);
    if (platform::gdi::Canvas canvas(dc); canvas) {
        platform::gdi::drawAnyIcon(canvas.cr(), icon, x, y, size);
    }
    return TRUE;
}

// Loaded icons are shared and stay for the life of the process.
PLATFORM_API BOOL DestroyIcon(HICON icon) {
    using namespace platform::resources;
    auto& all = resources();
    std::lock_guard lock(all.mutex);
    return all.icons.count(reinterpret_cast<std::uintptr_t>(icon)) != 0 ? TRUE : FALSE;
}
}
