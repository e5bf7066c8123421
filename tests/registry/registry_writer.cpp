// A second process for the persistence tests: writes COUNT values named PREFIX0, PREFIX1, ...
// (REG_DWORD, the number) under HKLM\Software\Vistrel\Writers, printing each number once its
// write has returned. With COUNT 0 it goes on until killed. PADDING adds a binary value of
// that many bytes first, so that every write rewrites a large file. FILE_SIZE_LIMIT lets the
// kernel end the process (SIGXFSZ) in the middle of the first write of a larger file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

#include "win/registry.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: registry_writer PREFIX COUNT [PADDING [FILE_SIZE_LIMIT]]\n");
        return 2;
    }
    const std::string prefix = argv[1];
    const unsigned long count = std::strtoul(argv[2], nullptr, 10);
    const unsigned long padding = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 0;
    if (argc > 4) {
        const rlimit limit{std::strtoul(argv[4], nullptr, 10), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 2;
        }
    }
    HKEY key = nullptr;
    LSTATUS status =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Writers", 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS && padding > 0) {
        const std::string bytes(padding, '\x5a');
        status = RegSetValueExA(key, (prefix + "Padding").c_str(), 0, REG_BINARY,
                                reinterpret_cast<const BYTE*>(bytes.data()),
                                static_cast<DWORD>(bytes.size()));
    }
    for (DWORD i = 0; status == ERROR_SUCCESS && (count == 0 || i < count); ++i) {
        status = RegSetValueExA(key, (prefix + std::to_string(i)).c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&i), sizeof i);
        if (status == ERROR_SUCCESS) {
            std::printf("%u\n", i);
            std::fflush(stdout);
        }
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "registry_writer: error %d\n", static_cast<int>(status));
        return 1;
    }
    return 0;
}
