// Task memory: what one component allocates and another frees across an interface.
#include <cstdlib>

#include "win/ole.h"

extern "C" {

PLATFORM_API LPVOID CoTaskMemAlloc(SIZE_T size) {
    // A zero-byte block is still a distinct block, as the caller may free it.
    return std::malloc(size == 0 ? 1 : size);
}

PLATFORM_API LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) {
    if (size == 0 && block != nullptr) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size == 0 ? 1 : size);
}

PLATFORM_API void CoTaskMemFree(LPVOID block) {
    std::free(block);
}
}
