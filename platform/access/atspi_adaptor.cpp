#include "access/atspi_adaptor.h"

#include <dlfcn.h>

#include "platform/debug.h"

namespace platform::access {

AtspiAdaptor atspiAdaptor() {
    void* library = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
        VISTREL_DEBUG("access", "the AT-SPI bridge cannot be loaded: %s", dlerror());
        return {};
    }
    AtspiAdaptor adaptor;
    adaptor.init =
        reinterpret_cast<int (*)(int*, char***)>(dlsym(library, "atk_bridge_adaptor_init"));
    adaptor.cleanup = reinterpret_cast<void (*)()>(dlsym(library, "atk_bridge_adaptor_cleanup"));
    // RTLD_NODELETE keeps it mapped after this handle goes.
    dlclose(library);
    return adaptor;
}

} // namespace platform::access
