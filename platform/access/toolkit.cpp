#include "access/toolkit.h"

#include <atk/atk.h>

#include <map>
#include <string>
#include <utility>

#include "access/tree.h"
#include "kernel/instance.h"

namespace platform::access {
namespace {

// Listener id → the signal and its emission hook.
struct Listeners {
    std::map<guint, std::pair<guint, gulong>> hooks;
    guint next = 1;
};

Listeners& listeners() {
    return service<Listeners>();
}

AtkObject* root() {
    return tree().root();
}

const gchar* toolkitName() {
    return "Vistrel";
}

const gchar* toolkitVersion() {
    return "1.20";
}

// "Toolkit:Type:signal"; the bridge asks for "Gtk:AtkObject:state-change" and the like.
guint addListener(GSignalEmissionHook listener, const gchar* eventType) {
    gchar** parts = g_strsplit(eventType, ":", 3);
    guint id = 0;
    if (g_strv_length(parts) == 3) {
        const GType type = g_type_from_name(parts[1]);
        if (type != 0) {
            gpointer kept = G_TYPE_IS_INTERFACE(type) ? g_type_default_interface_ref(type)
                                                      : g_type_class_ref(type);
            const guint signal = g_signal_lookup(parts[2], type);
            if (signal != 0) {
                const gulong hook =
                    g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr);
                id = listeners().next++;
                listeners().hooks.emplace(id, std::make_pair(signal, hook));
            }
            if (G_TYPE_IS_INTERFACE(type)) {
                g_type_default_interface_unref(kept);
            } else {
                g_type_class_unref(kept);
            }
        }
    }
    g_strfreev(parts);
    return id;
}

void removeListener(guint id) {
    auto& hooks = listeners().hooks;
    if (const auto found = hooks.find(id); found != hooks.end()) {
        g_signal_remove_emission_hook(found->second.first, found->second.second);
        hooks.erase(found);
    }
}

} // namespace

void installToolkit() {
    // ATK asks its own utility class, so the answers go there (as every toolkit does).
    auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = root;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
    util->add_global_event_listener = addListener;
    util->remove_global_event_listener = removeListener;
}

} // namespace platform::access
