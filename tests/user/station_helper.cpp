// A second process for the window-station tests: it creates a titled top-level window on the
// platform root named by VISTREL_ROOT, prints the window's handle, and waits. A line "quit" on
// its input destroys the window and ends it; so does the end of its input.
#include <cstdio>
#include <cstring>

#include "win/kernel.h"
#include "win/user.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "VistrelStationHelper";
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(0, "VistrelStationHelper", argv[1], WS_POPUP | WS_CAPTION | WS_VISIBLE, 40,
                        40, 200, 100, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        return 1;
    }
    SetPropA(window, "HelperProp", reinterpret_cast<HANDLE>(1));
    std::printf("%lx\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)));
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        if (std::strncmp(line, "quit", 4) == 0) {
            break;
        }
    }
    DestroyWindow(window);
    return 0;
}
