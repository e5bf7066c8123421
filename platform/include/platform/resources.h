// Resources as C++ data: a module (the executable is module null, as GetModuleFileNameA knows
// it) registers its string tables per language and its icons per id; LoadStringA and LoadIconA
// read them. The language is the user's: the first non-empty of LC_ALL, LC_MESSAGES and LANG
// decides, "ja..." meaning Japanese and anything else English. A Japanese table lacking a string
// falls back to the English one.
#pragma once

#include <cstdint>
#include <span>

#include "win/user.h"

namespace platform::resources {

constexpr WORD kEnglish = 0x0409;  // 1033
constexpr WORD kJapanese = 0x0411; // 1041

struct StringEntry {
    UINT id;
    const char* text; // UTF-8; kept by pointer, so static data
};

// One image of an icon: 0xAARRGGBB pixels, row by row (drawn once drawing comes).
struct IconImage {
    int width;
    int height;
    const std::uint32_t* pixels;
};

// Registering the same module and language (or icon id) again replaces the earlier entry.
PLATFORM_API void registerStrings(HINSTANCE module, WORD language,
                                  std::span<const StringEntry> strings);
PLATFORM_API void registerIcon(HINSTANCE module, UINT id, std::span<const IconImage> images);

// The language that LoadStringA uses now.
PLATFORM_API WORD userLanguage();

// The images of an icon handle (empty for none or for a system icon without pixels).
PLATFORM_API std::span<const IconImage> iconImages(HICON icon);

} // namespace platform::resources
