// Each object reads its window when asked, so nothing is copied that could go stale; actions
// are posted to the window's thread, as a click or a key would arrive, and never wait for it.
#include "access/accessibles.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "access/items.h"
#include "access/names.h"
#include "access/tree.h"
#include "access/window_reading.h"
#include "user/controls/control_support.h"
#include "user/controls/siblings.h"
#include "win/commctrl.h"
#include "win/dialog.h"
#include "win/user.h"

namespace platform::access {
namespace {

// Fixed text given as the description of every Picture object; it is not read from the window.
constexpr const char* kPictureDescription = "Live camera picture";

// The instance of every window object. The AtkObject must stay first, because asWindow and the
// GObject casts treat a pointer to this struct as a pointer to its parent. `name` and
// `description` are owned copies that each request replaces and windowFinalize frees.
struct WindowAccessible {
    AtkObject parent;
    HWND window;
    Kind kind;
    gchar* name;
    gchar* description;
    GPtrArray* items; // a tab control's page tabs or a list's items, made on first request
};
struct WindowAccessibleClass {
    AtkObjectClass parent;
};

// The single root object. It holds no state of its own; its children are counted again from the
// shown top-level windows on each request.
struct Application {
    AtkObject parent;
};
struct ApplicationClass {
    AtkObjectClass parent;
};

GType windowAccessibleType();

// An unchecked cast. It is right only for objects of windowAccessibleType or a type derived from
// it, which are the only types whose callbacks call it; windowOf and kindOf check the type first.
WindowAccessible* asWindow(gpointer object) {
    return reinterpret_cast<WindowAccessible*>(object);
}

// Frees the previous text before storing a fresh copy. A pointer handed out earlier therefore
// lasts only until the next request for the same text, or until finalize.
void keep(gchar*& slot, const std::string& text) {
    g_free(slot);
    slot = g_strdup(text.c_str());
}

// GroupBox and Panel both map to the panel role. A Kind outside the listed cases falls through to
// the unknown role.
AtkRole roleOf(Kind kind) {
    switch (kind) {
    case Kind::Application:
        return ATK_ROLE_APPLICATION;
    case Kind::Dialog:
        return ATK_ROLE_DIALOG;
    case Kind::Alert:
        return ATK_ROLE_ALERT;
    case Kind::Frame:
        return ATK_ROLE_FRAME;
    case Kind::Slider:
        return ATK_ROLE_SLIDER;
    case Kind::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case Kind::RadioButton:
        return ATK_ROLE_RADIO_BUTTON;
    case Kind::CheckBox:
        return ATK_ROLE_CHECK_BOX;
    case Kind::GroupBox:
        return ATK_ROLE_PANEL;
    case Kind::PageTabList:
        return ATK_ROLE_PAGE_TAB_LIST;
    case Kind::PageTab:
        return ATK_ROLE_PAGE_TAB;
    case Kind::Label:
        return ATK_ROLE_LABEL;
    case Kind::Text:
        return ATK_ROLE_TEXT;
    case Kind::Picture:
        return ATK_ROLE_IMAGE;
    case Kind::Filler:
        return ATK_ROLE_FILLER;
    case Kind::List:
        return ATK_ROLE_LIST;
    case Kind::Panel:
        return ATK_ROLE_PANEL;
    }
    return ATK_ROLE_UNKNOWN;
}

// --- every window ---------------------------------------------------------------------------

const gchar* windowName(AtkObject* object) {
    // The name is read from the window on every request, so a changed caption shows up at once.
    auto* self = asWindow(object);
    keep(self->name, nameOfWindow(self->window, self->kind));
    return self->name;
}

const gchar* windowDescription(AtkObject* object) {
    auto* self = asWindow(object);
    // Dialogs and alerts describe themselves with their texts, read afresh each time. Other kinds
    // return a string literal, which the object does not own.
    switch (self->kind) {
    case Kind::Picture:
        return kPictureDescription;
    case Kind::Alert:
    case Kind::Dialog:
        keep(self->description, textsOfDialog(self->window));
        return self->description;
    default:
        return "";
    }
}

AtkObject* windowParent(AtkObject* object) {
    HWND window = asWindow(object)->window;
    // Destroyed windows and top-level windows hang under the root object. Every other window's
    // parent is the object the tree keeps for its parent window.
    if (!IsWindow(window) || isTopLevel(window)) {
        return tree().root();
    }
    return tree().objectFor(GetParent(window));
}

// Tab lists and lists show item objects as their children instead of child windows.
bool hasItems(Kind kind) {
    return kind == Kind::PageTabList || kind == Kind::List;
}

GPtrArray* itemsOf(WindowAccessible* self);

gint windowChildCount(AtkObject* object) {
    auto* self = asWindow(object);
    if (hasItems(self->kind)) {
        // itemsOf first brings the array in line with the control's current item count, so this
        // count matches what windowChild returns.
        return static_cast<gint>(itemsOf(self)->len);
    }
    return static_cast<gint>(controls::childrenOf(self->window).size());
}

// ref_child must hand back a new reference, so the array's or the tree's object is referenced
// before it is returned. An index out of range gives null.
AtkObject* windowChild(AtkObject* object, gint index) {
    auto* self = asWindow(object);
    if (hasItems(self->kind)) {
        GPtrArray* items = itemsOf(self);
        if (index < 0 || static_cast<guint>(index) >= items->len) {
            return nullptr;
        }
        return ATK_OBJECT(g_object_ref(g_ptr_array_index(items, index)));
    }
    const auto children = controls::childrenOf(self->window);
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(tree().objectFor(children[static_cast<std::size_t>(index)])));
}

gint windowIndexInParent(AtkObject* object) {
    HWND window = asWindow(object)->window;
    // The siblings are searched in the same lists that applicationChild and windowChild use, so
    // the index agrees with them. A window missing from that list, such as a hidden top-level
    // window, gives -1.
    const auto siblings =
        isTopLevel(window) ? shownTopLevelWindows() : controls::childrenOf(GetParent(window));
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == window) {
            return static_cast<gint>(i);
        }
    }
    return -1;
}

AtkStateSet* windowStates(AtkObject* object) {
    auto* self = asWindow(object);
    AtkStateSet* states = atk_state_set_new();
    HWND window = self->window;
    // A destroyed window reports only the defunct state.
    if (!IsWindow(window)) {
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    const bool enabled = IsWindowEnabled(window) != FALSE;
    const bool visible = IsWindowVisible(window) != FALSE;
    if (enabled) {
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    }
    if (visible) {
        atk_state_set_add_state(states, ATK_STATE_VISIBLE);
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    }
    // Focusable needs three things together: the kind and style take focus, and the window is both
    // enabled and visible.
    if (takesFocus(self->kind, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE))) && enabled &&
        visible) {
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    }
    // Focus comes from the window the tree records as focused.
    if (tree().focus == window) {
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    }
    switch (self->kind) {
    case Kind::RadioButton:
    case Kind::CheckBox:
        atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
        if (SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            atk_state_set_add_state(states, ATK_STATE_CHECKED);
        }
        break;
    case Kind::Slider:
        // Every slider is reported as horizontal.
        atk_state_set_add_state(states, ATK_STATE_HORIZONTAL);
        break;
    case Kind::Text:
        if ((GetWindowLongA(window, GWL_STYLE) & ES_READONLY) != 0) {
            atk_state_set_add_state(states, ATK_STATE_READ_ONLY);
        }
        // Every Text box is reported as single-line; read-only comes from its edit style.
        atk_state_set_add_state(states, ATK_STATE_SINGLE_LINE);
        break;
    case Kind::Dialog:
    case Kind::Alert:
    case Kind::Frame:
    case Kind::List:
        if (tree().active == window) {
            atk_state_set_add_state(states, ATK_STATE_ACTIVE);
        }
        // Dialogs and alerts are always reported as modal; frames and lists can only be active.
        if (self->kind == Kind::Dialog || self->kind == Kind::Alert) {
            atk_state_set_add_state(states, ATK_STATE_MODAL);
        }
        break;
    default:
        break;
    }
    return states;
}

// Dropping the items array unrefs each item through the array's free function. The chain then goes
// to AtkObject's finalize.
void windowFinalize(GObject* object) {
    auto* self = asWindow(object);
    g_free(self->name);
    g_free(self->description);
    if (self->items != nullptr) {
        g_ptr_array_unref(self->items);
    }
    G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(object);
}

// Component: where the window is on the screen.
void windowExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                   AtkCoordType) {
    // GetWindowRect gives the outer rectangle on the screen; size comes from its edges. For
    // example, left 100 and right 350 give a width of 250.
    RECT rect{};
    GetWindowRect(asWindow(component)->window, &rect);
    *x = rect.left;
    *y = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

// The dialog moves its focus as Tab would, on its own thread.
gboolean windowGrabFocus(AtkComponent* component) {
    HWND window = asWindow(component)->window;
    // A top-level window has no dialog to post to, so it answers FALSE. With lParam TRUE, wParam
    // is the control itself. TRUE means only that the message was queued.
    HWND parent = isTopLevel(window) ? nullptr : GetParent(window);
    return parent != nullptr &&
           PostMessageA(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
}

// Installed on the base type only; every derived type inherits it.
void componentInit(AtkComponentIface* iface) {
    iface->get_extents = windowExtents;
    iface->grab_focus = windowGrabFocus;
}

// Value: a slider's position.
int sliderValue(AtkValue* value, UINT message) {
    // A synchronous trackbar query, truncated to int.
    return static_cast<int>(SendMessageA(asWindow(value)->window, message, 0, 0));
}

void valueAndText(AtkValue* value, gdouble* current, gchar** text) {
    const int position = sliderValue(value, TBM_GETPOS);
    *current = position;
    // The number says it all; no text (the bridge would not give a text back).
    if (text != nullptr) {
        *text = nullptr;
    }
}

// The range is the trackbar's own minimum and maximum, with no description.
AtkRange* valueRange(AtkValue* value) {
    return atk_range_new(sliderValue(value, TBM_GETRANGEMIN), sliderValue(value, TBM_GETRANGEMAX),
                         nullptr);
}

// One trackbar step.
gdouble valueIncrement(AtkValue*) {
    return 1;
}

// As the keyboard moves it: the thumb goes, the dialog hears the scroll notices, and the
// program's painting writes the camera.
void setValue(AtkValue* value, gdouble wanted) {
    HWND window = asWindow(value)->window;
    // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    const auto position = static_cast<LPARAM>(wanted < 0 ? wanted - 0.5 : wanted + 0.5);
    SendMessageA(window, TBM_SETPOS, TRUE, position);
    // The position is read back, because the trackbar keeps it inside its range. For example,
    // asking 500 with a maximum of 100 reports 100 in the scroll notice.
    const auto now = static_cast<WORD>(SendMessageA(window, TBM_GETPOS, 0, 0));
    HWND parent = GetParent(window);
    // The notices are posted, not sent, so an assistive caller never waits for the dialog's
    // handling.
    PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, now),
                 reinterpret_cast<LPARAM>(window));
    PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(window));
}

void currentValue(AtkValue* value, GValue* out) {
    // Each getter starts its output GValue as a double before filling it.
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, sliderValue(value, TBM_GETPOS));
}
void minimumValue(AtkValue* value, GValue* out) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, sliderValue(value, TBM_GETRANGEMIN));
}
void maximumValue(AtkValue* value, GValue* out) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, sliderValue(value, TBM_GETRANGEMAX));
}
void minimumIncrement(AtkValue*, GValue* out) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, 1);
}
gboolean setCurrentValue(AtkValue* value, const GValue* wanted) {
    GValue number = G_VALUE_INIT;
    g_value_init(&number, G_TYPE_DOUBLE);
    // Accepts any GValue type that GLib can transform to a double; FALSE when no transform exists.
    if (!g_value_transform(wanted, &number)) {
        return FALSE;
    }
    setValue(value, g_value_get_double(&number));
    return TRUE;
}

// Both the older and the newer AtkValue entry points are filled in, and each reads the trackbar
// directly.
void valueInit(AtkValueIface* iface) {
    iface->get_value_and_text = valueAndText;
    iface->get_range = valueRange;
    iface->get_increment = valueIncrement;
    iface->set_value = setValue;
    iface->get_current_value = currentValue;
    iface->get_minimum_value = minimumValue;
    iface->get_maximum_value = maximumValue;
    iface->get_minimum_increment = minimumIncrement;
    iface->set_current_value = setCurrentValue;
}

// Action: a button's press or click.
gint buttonActionCount(AtkAction*) {
    return 1;
}
gboolean buttonDoAction(AtkAction* action, gint index) {
    auto* self = asWindow(action);
    // Only action 0 exists. A disabled button refuses it, as it would refuse a mouse click.
    if (index != 0 || !IsWindowEnabled(self->window)) {
        return FALSE;
    }
    // Posted so the button's own thread clicks it; the answer is only whether the post succeeded.
    return PostMessageA(self->window, BM_CLICK, 0, 0);
}
const gchar* buttonActionName(AtkAction* action, gint index) {
    if (index != 0) {
        return nullptr;
    }
    // Push buttons call their action "press"; radio buttons and check boxes call it "click".
    return asWindow(action)->kind == Kind::PushButton ? "press" : "click";
}

void buttonActionInit(AtkActionIface* iface) {
    iface->get_n_actions = buttonActionCount;
    iface->do_action = buttonDoAction;
    iface->get_name = buttonActionName;
}

// Text: a read-only box's figures.
std::string textOfBox(AtkText* text) {
    // The window text is read again on every text request.
    return controls::windowText(asWindow(text)->window);
}
gchar* boxText(AtkText* text, gint start, gint end) {
    const std::string whole = textOfBox(text);
    // Offsets count characters, not bytes. For example, with "12.5", start 1 and end -1 make end 4
    // and give "2.5".
    const glong count = g_utf8_strlen(whole.c_str(), -1);
    if (end < 0 || end > count) {
        end = static_cast<gint>(count);
    }
    // Start is clamped between 0 and end, so start > end gives an empty string instead of failing.
    start = std::clamp<gint>(start, 0, end);
    return g_utf8_substring(whole.c_str(), start, end);
}
gint boxCharacterCount(AtkText* text) {
    return static_cast<gint>(g_utf8_strlen(textOfBox(text).c_str(), -1));
}
gint boxCaret(AtkText*) {
    // The caret is always reported at 0.
    return 0;
}
gunichar boxCharacterAt(AtkText* text, gint offset) {
    const std::string whole = textOfBox(text);
    // Out-of-range offsets give 0.
    if (offset < 0 || offset >= g_utf8_strlen(whole.c_str(), -1)) {
        return 0;
    }
    return g_utf8_get_char(g_utf8_offset_to_pointer(whole.c_str(), offset));
}
// The boxes hold one short word, so every boundary gives all of it.
gchar* boxTextAround(AtkText* text, gint, AtkTextBoundary, gint* start, gint* end) {
    *start = 0;
    *end = boxCharacterCount(text);
    return g_strdup(textOfBox(text).c_str());
}
gchar* boxStringAt(AtkText* text, gint offset, AtkTextGranularity, gint* start, gint* end) {
    // Reuses boxTextAround with an arbitrary boundary, since that ignores it.
    return boxTextAround(text, offset, ATK_TEXT_BOUNDARY_LINE_START, start, end);
}

void textInit(AtkTextIface* iface) {
    iface->get_text = boxText;
    iface->get_character_count = boxCharacterCount;
    iface->get_caret_offset = boxCaret;
    iface->get_character_at_offset = boxCharacterAt;
    // Before, after and at all give the whole text.
    iface->get_text_at_offset = boxTextAround;
    iface->get_text_before_offset = boxTextAround;
    iface->get_text_after_offset = boxTextAround;
    iface->get_string_at_offset = boxStringAt;
}

// Window: the signals only.
void windowInterfaceInit(AtkWindowIface*) {}

// --- items ---------------------------------------------------------------------------------

GPtrArray* itemsOf(WindowAccessible* self) {
    // Synchronises the cached items with the control's count. Existing items keep their objects
    // and indexes; missing ones are made with this object as parent; extra ones are cut off, and
    // the free function unrefs them.
    const int count = itemCount(self->window, self->kind);
    if (self->items == nullptr) {
        self->items = g_ptr_array_new_with_free_func(g_object_unref);
    }
    while (static_cast<int>(self->items->len) < count) {
        g_ptr_array_add(self->items, newItem(ATK_OBJECT(self), self->window, self->kind,
                                             static_cast<int>(self->items->len)));
    }
    if (static_cast<int>(self->items->len) > count) {
        g_ptr_array_set_size(self->items, count);
    }
    return self->items;
}

// Selection: a list's current item.
gint listSelectionCount(AtkSelection* selection) {
    auto* self = asWindow(selection);
    // The answer is 0 or 1: a list has at most one current item here.
    return selectedItem(self->window, self->kind) >= 0 ? 1 : 0;
}
AtkObject* listSelected(AtkSelection* selection, gint index) {
    auto* self = asWindow(selection);
    const int selected = selectedItem(self->window, self->kind);
    GPtrArray* items = itemsOf(self);
    // A selected index beyond the cached array gives null instead of a stale object.
    if (index != 0 || selected < 0 || static_cast<guint>(selected) >= items->len) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(g_ptr_array_index(items, selected)));
}
gboolean listIsSelected(AtkSelection* selection, gint index) {
    auto* self = asWindow(selection);
    // Compares against the control directly, without building the items.
    return index >= 0 && selectedItem(self->window, self->kind) == index;
}
void selectionInit(AtkSelectionIface* iface) {
    iface->get_selection_count = listSelectionCount;
    iface->ref_selection = listSelected;
    iface->is_child_selected = listIsSelected;
}

// --- the application ------------------------------------------------------------------------

const gchar* applicationName(AtkObject*) {
    // The program name if GLib has one, else the short invocation name.
    return g_get_prgname() != nullptr ? g_get_prgname() : program_invocation_short_name;
}
gint applicationChildCount(AtkObject*) {
    return static_cast<gint>(shownTopLevelWindows().size());
}
AtkObject* applicationChild(AtkObject*, gint index) {
    const auto windows = shownTopLevelWindows();
    if (index < 0 || static_cast<std::size_t>(index) >= windows.size()) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(tree().objectFor(windows[static_cast<std::size_t>(index)])));
}
// The root has no parent.
AtkObject* applicationParent(AtkObject*) {
    return nullptr;
}

// --- the types ------------------------------------------------------------------------------

void windowClassInit(gpointer klass, gpointer) {
    // Derived types register with no class init of their own, so they inherit these callbacks
    // through GObject's class copying.
    auto* object = ATK_OBJECT_CLASS(klass);
    object->get_name = windowName;
    object->get_description = windowDescription;
    object->get_parent = windowParent;
    object->get_n_children = windowChildCount;
    object->ref_child = windowChild;
    object->get_index_in_parent = windowIndexInParent;
    object->ref_state_set = windowStates;
    G_OBJECT_CLASS(klass)->finalize = windowFinalize;
}

void applicationClassInit(gpointer klass, gpointer) {
    auto* object = ATK_OBJECT_CLASS(klass);
    object->get_name = applicationName;
    object->get_n_children = applicationChildCount;
    object->ref_child = applicationChild;
    object->get_parent = applicationParent;
}

// The init function takes the interface struct as its first argument, which matches
// GInterfaceInitFunc. No finalize or data is passed.
template <class Iface> void addInterface(GType type, GType iface, void (*init)(Iface*)) {
    const GInterfaceInfo info{
        reinterpret_cast<GInterfaceInitFunc>(reinterpret_cast<void (*)()>(init)), nullptr, nullptr};
    g_type_add_interface_static(type, iface, &info);
}

// No instance init is given; GObject zero-fills new instances, so `name`, `description` and
// `items` start out null, which keep, finalize and itemsOf rely on.
GType registerType(const char* name, GType parent, guint classSize, GClassInitFunc classInit,
                   guint instanceSize) {
    return g_type_register_static_simple(parent, name, classSize, classInit, instanceSize, nullptr,
                                         GTypeFlags{});
}

GType windowAccessibleType() {
    // A function-local static registers the type once; a second registration under the same name
    // would fail.
    static const GType type = [] {
        GType made =
            registerType("VistrelWindowAccessible", ATK_TYPE_OBJECT, sizeof(WindowAccessibleClass),
                         windowClassInit, sizeof(WindowAccessible));
        addInterface(made, ATK_TYPE_COMPONENT, componentInit);
        return made;
    }();
    return type;
}

// Derived types add no fields, so they reuse the base class and instance sizes.
template <class Iface>
GType derivedType(const char* name, GType parent, GType iface, void (*init)(Iface*)) {
    GType made = registerType(name, parent, sizeof(WindowAccessibleClass), nullptr,
                              sizeof(WindowAccessible));
    addInterface(made, iface, init);
    return made;
}

template <class Iface> GType controlType(const char* name, GType iface, void (*init)(Iface*)) {
    return derivedType(name, windowAccessibleType(), iface, init);
}

GType sliderType() {
    static const GType type = controlType("VistrelSliderAccessible", ATK_TYPE_VALUE, valueInit);
    return type;
}
GType buttonType() {
    static const GType type =
        controlType("VistrelButtonAccessible", ATK_TYPE_ACTION, buttonActionInit);
    return type;
}
GType textBoxType() {
    static const GType type = controlType("VistrelTextAccessible", ATK_TYPE_TEXT, textInit);
    return type;
}
GType topLevelType() {
    static const GType type =
        controlType("VistrelTopLevelAccessible", ATK_TYPE_WINDOW, windowInterfaceInit);
    return type;
}

GType topLevelListType() {
    // Derived from the top-level type, so a list object has the Component, Window and Selection
    // interfaces.
    static const GType type =
        derivedType("VistrelListAccessible", topLevelType(), ATK_TYPE_SELECTION, selectionInit);
    return type;
}

GType applicationType() {
    static const GType type =
        registerType("VistrelApplicationAccessible", ATK_TYPE_OBJECT, sizeof(ApplicationClass),
                     applicationClassInit, sizeof(Application));
    return type;
}

// For example, a Label, Picture or PageTabList gets the plain base type; a List gets the top-level
// list type.
GType typeFor(Kind kind) {
    switch (kind) {
    case Kind::Slider:
        return sliderType();
    case Kind::PushButton:
    case Kind::RadioButton:
    case Kind::CheckBox:
        return buttonType();
    case Kind::Text:
        return textBoxType();
    case Kind::Dialog:
    case Kind::Alert:
    case Kind::Frame:
        return topLevelType();
    case Kind::List:
        return topLevelListType();
    default:
        return windowAccessibleType();
    }
}

} // namespace

AtkObject* newWindowAccessible(HWND window, Kind kind) {
    // The caller owns the one reference the new object starts with. The role is written straight
    // into the field.
    auto* self = asWindow(g_object_new(typeFor(kind), nullptr));
    self->window = window;
    self->kind = kind;
    AtkObject* object = ATK_OBJECT(self);
    object->role = roleOf(kind);
    return object;
}

AtkObject* newApplicationAccessible() {
    AtkObject* object = ATK_OBJECT(g_object_new(applicationType(), nullptr));
    object->role = ATK_ROLE_APPLICATION;
    return object;
}

HWND windowOf(AtkObject* object) {
    // Null for the application object or any object not derived from the window type; kindOf
    // answers Panel in that case.
    return G_TYPE_CHECK_INSTANCE_TYPE(object, windowAccessibleType()) ? asWindow(object)->window
                                                                      : nullptr;
}

Kind kindOf(AtkObject* object) {
    return G_TYPE_CHECK_INSTANCE_TYPE(object, windowAccessibleType()) ? asWindow(object)->kind
                                                                      : Kind::Panel;
}

void selectionChanged(AtkObject* owner) {
    auto* self = asWindow(owner);
    // With no cached items there is no item object that listeners could know.
    if (self->items == nullptr) {
        return; // nobody has asked for the items yet
    }
    const int selected = selectedItem(self->window, self->kind);
    AtkObject* now = nullptr;
    // Uses the cached array without resynchronising it; when the selected index is past its end,
    // every item is told it is unselected.
    for (guint i = 0; i < self->items->len; ++i) {
        auto* item = ATK_OBJECT(g_ptr_array_index(self->items, i));
        const bool isSelected = static_cast<int>(i) == selected;
        atk_object_notify_state_change(item, ATK_STATE_SELECTED, isSelected);
        if (isSelected) {
            now = item;
        }
    }
    g_signal_emit_by_name(owner, "selection-changed");
    if (now != nullptr && self->kind == Kind::List) {
        // Only a List announces the newly current item as its active descendant.
        g_signal_emit_by_name(owner, "active-descendant-changed", now);
    }
}

void itemsChanged(AtkObject* owner) {
    auto* self = asWindow(owner);
    if (self->items == nullptr) {
        return;
    }
    const guint before = self->items->len;
    // A negative count is treated as 0.
    const auto count = static_cast<guint>(std::max(0, itemCount(self->window, self->kind)));
    // Removals are announced from the last index down while the items are still in the array. For
    // example, 5 before and 3 now announce 4 and then 3.
    for (guint i = before; i-- > count;) {
        g_signal_emit_by_name(owner, "children-changed::remove", i,
                              g_ptr_array_index(self->items, i));
    }
    GPtrArray* items = itemsOf(self);
    for (guint i = 0; i < items->len; ++i) {
        if (i >= before) {
            g_signal_emit_by_name(owner, "children-changed::add", i, g_ptr_array_index(items, i));
        } else {
            // The names are read when asked; this tells the listeners to read them again.
            g_object_notify(G_OBJECT(g_ptr_array_index(items, i)), "accessible-name");
        }
    }
    // The selection is announced again, since the selected index may have moved with the items.
    selectionChanged(owner);
}

} // namespace platform::access
