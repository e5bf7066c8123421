#include "access/items.h"

#include <algorithm>

#include "access/names.h"
#include "win/commctrl.h"
#include "win/user.h"

namespace platform::access {
namespace {

struct Item {
    AtkObject parent;
    HWND owner;
    Kind ownerKind;
    int index;
    gchar* name;
};
struct ItemClass {
    AtkObjectClass parent;
};

Item* asItem(gpointer object) {
    return reinterpret_cast<Item*>(object);
}

const gchar* itemName(AtkObject* object) {
    auto* self = asItem(object);
    g_free(self->name);
    self->name = g_strdup(itemText(self->owner, self->ownerKind, self->index).c_str());
    return self->name;
}

gint itemIndex(AtkObject* object) {
    return asItem(object)->index;
}

AtkStateSet* itemStates(AtkObject* object) {
    auto* self = asItem(object);
    AtkStateSet* states = atk_state_set_new();
    if (!IsWindow(self->owner) || self->index >= itemCount(self->owner, self->ownerKind)) {
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
    if (IsWindowEnabled(self->owner)) {
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    }
    if (IsWindowVisible(self->owner)) {
        atk_state_set_add_state(states, ATK_STATE_VISIBLE);
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    }
    if (selectedItem(self->owner, self->ownerKind) == self->index) {
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
    }
    return states;
}

void itemFinalize(GObject* object) {
    g_free(asItem(object)->name);
    G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(object);
}

gint pageTabActionCount(AtkAction*) {
    return 1;
}
// Chosen as the user chooses it, so the dialog hears the change and shows the page.
gboolean pageTabDoAction(AtkAction* action, gint index) {
    auto* self = asItem(action);
    return index == 0 && PostMessageA(self->owner, TCM_SETCURFOCUS, self->index, 0);
}
const gchar* pageTabActionName(AtkAction*, gint index) {
    return index == 0 ? "select" : nullptr;
}
void pageTabActionInit(AtkActionIface* iface) {
    iface->get_n_actions = pageTabActionCount;
    iface->do_action = pageTabDoAction;
    iface->get_name = pageTabActionName;
}

void itemClassInit(gpointer klass, gpointer) {
    auto* object = ATK_OBJECT_CLASS(klass);
    object->get_name = itemName;
    object->get_index_in_parent = itemIndex;
    object->ref_state_set = itemStates;
    G_OBJECT_CLASS(klass)->finalize = itemFinalize;
}

GType listItemType() {
    static const GType type =
        g_type_register_static_simple(ATK_TYPE_OBJECT, "VistrelItemAccessible", sizeof(ItemClass),
                                      itemClassInit, sizeof(Item), nullptr, GTypeFlags{});
    return type;
}

GType pageTabType() {
    static const GType type = [] {
        GType made = g_type_register_static_simple(listItemType(), "VistrelPageTabAccessible",
                                                   sizeof(ItemClass), nullptr, sizeof(Item),
                                                   nullptr, GTypeFlags{});
        const GInterfaceInfo action{
            reinterpret_cast<GInterfaceInitFunc>(reinterpret_cast<void (*)()>(pageTabActionInit)),
            nullptr, nullptr};
        g_type_add_interface_static(made, ATK_TYPE_ACTION, &action);
        return made;
    }();
    return type;
}

} // namespace

int itemCount(HWND owner, Kind ownerKind) {
    const UINT message = ownerKind == Kind::PageTabList ? TCM_GETITEMCOUNT : LB_GETCOUNT;
    return std::max(0, static_cast<int>(SendMessageA(owner, message, 0, 0)));
}

int selectedItem(HWND owner, Kind ownerKind) {
    const UINT message = ownerKind == Kind::PageTabList ? TCM_GETCURSEL : LB_GETCURSEL;
    const auto selected = static_cast<int>(SendMessageA(owner, message, 0, 0));
    return selected < 0 ? -1 : selected;
}

std::string itemText(HWND owner, Kind ownerKind, int index) {
    if (ownerKind == Kind::PageTabList) {
        char text[128] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(owner, TCM_GETITEMA, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        return withoutMnemonic(text);
    }
    const auto length = static_cast<int>(SendMessageA(owner, LB_GETTEXTLEN, index, 0));
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const auto copied = static_cast<int>(
        SendMessageA(owner, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
    return text;
}

AtkObject* newItem(AtkObject* parent, HWND owner, Kind ownerKind, int index) {
    const bool pageTab = ownerKind == Kind::PageTabList;
    auto* item = asItem(g_object_new(pageTab ? pageTabType() : listItemType(), nullptr));
    item->owner = owner;
    item->ownerKind = ownerKind;
    item->index = index;
    AtkObject* object = ATK_OBJECT(item);
    object->role = pageTab ? ATK_ROLE_PAGE_TAB : ATK_ROLE_LIST_ITEM;
    atk_object_set_parent(object, parent);
    return object;
}

} // namespace platform::access
