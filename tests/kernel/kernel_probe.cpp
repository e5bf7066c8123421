// A second process for the cross-process tests: creates the named mutex given on the command
// line, prints the last error, then holds it until stdin closes (or the process is killed).
// With --root it prints the platform root it would use instead.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/root.h"
#include "win/kernel.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kernel_probe MUTEX-NAME | --root\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--root") == 0) {
        std::printf("%s\n", platform::rootDirectory().c_str());
        return 0;
    }
    HANDLE mutex = CreateMutexA(nullptr, TRUE, argv[1]);
    std::printf("%u\n", GetLastError());
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    CloseHandle(mutex);
    return 0;
}
