// The AT-SPI bridge library, loaded on first use: it brings D-Bus, systemd's library and a dozen
// more with it, which a start without an accessibility bus should not pay for.
#pragma once

namespace platform::access {

struct AtspiAdaptor {
    int (*init)(int* argc, char*** argv) = nullptr;
    void (*cleanup)() = nullptr;

    explicit operator bool() const { return init != nullptr && cleanup != nullptr; }
};

// The bridge's two entry points; empty when the library is missing. The library stays loaded
// once loaded: it registers types with GLib, which cannot be unregistered.
AtspiAdaptor atspiAdaptor();

} // namespace platform::access
