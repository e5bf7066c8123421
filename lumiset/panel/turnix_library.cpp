/*
 * Binds the thumb-wheel library at run time and keeps the descriptors its status window reads.
 * Load loads the module and looks up each entry point by name; a missing one stays null, and every
 * call site checks its pointer, so a partial library only does less. Open makes the connection and
 * builds the item list, the hint and the button list, whose text pointers all point into m_texts.
 * SelectItem and ShowItemHint switch the window between the list and one item's hint, and
 * m_listMode records which is showing.
 */
#include "panel/turnix_library.h"

#include "resources/resource_ids.h"
#include "shell/camera_library.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

// Strings of the twelve items, in the item list's order.
constexpr std::array<UINT, 12> kItemStrings{
    IDS_ITEM_BRIGHTNESS, IDS_BUTTON_HELP,        IDS_BUTTON_CANCEL,      IDS_BUTTON_DEFAULT,
    IDS_BUTTON_OK,       IDS_ITEM_SHUTTER_SPEED, IDS_ITEM_WHITE_BALANCE, IDS_ITEM_FIELD_FRAME,
    IDS_ITEM_SHARPNESS,  IDS_ITEM_COLOR,         IDS_ITEM_HUE,           IDS_ITEM_CONTRAST};
// The command buttons OK, Default, Cancel and Help are items 4, 3, 2 and 1: the button list
// shows the same texts.
constexpr std::array<std::size_t, 4> kButtonItems{4, 3, 2, 1};

constexpr DWORD kListSize = 32;
constexpr DWORD kListEnd = 0xFFFFFFFF;
// The hint's second line.
constexpr const char* kEmptyText = "";

// The zeroed buffer keeps the text terminated when the load fails, and a longer text is cut to 255
// characters.
std::string loadString(UINT id) {
    char text[256] = {};
    LoadStringA(nullptr, id, text, sizeof text);
    return text;
}

template <typename Fn> Fn bind(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

} // namespace

CTurnixLibrary::~CTurnixLibrary() {
    Unload();
}

BOOL CTurnixLibrary::Load() {
    char path[kLibraryPathSize] = {};
    if (!FindLibraryPath(IDS_TURNIX_DLL, path)) {
        return FALSE;
    }
    m_module = LoadLibraryA(path);
    if (m_module == nullptr) {
        return FALSE;
    }
    // A missing entry point does not fail the load: TRUE comes back as soon as the module is
    // loaded.
    m_OtOpenTurnix = bind<OpenFn>(m_module, "OtOpenTurnix");
    m_OtCloseTurnix = bind<ConnectionFn>(m_module, "OtCloseTurnix");
    m_OtChangeStatusWindow = bind<ChangeFn>(m_module, "OtChangeStatusWindow");
    m_OtChangeStatusWindowOnShift = bind<ChangeFn>(m_module, "OtChangeStatusWindowOnShift");
    m_OtChangeListViewDefaultItem = bind<ItemFn>(m_module, "OtChangeListViewDefaultItem");
    m_OtChangeListViewDefaultItemOnShift =
        bind<ItemFn>(m_module, "OtChangeListViewDefaultItemOnShift");
    m_OtMoveToLaunchState = bind<ConnectionFn>(m_module, "OtMoveToLaunchState");
    return TRUE;
}

BOOL CTurnixLibrary::Unload() {
    // The connection and every entry point are cleared before the module check, so after any
    // Unload each operation finds its pointer null and does nothing.
    m_connection = 0;
    m_OtOpenTurnix = nullptr;
    m_OtCloseTurnix = nullptr;
    m_OtChangeStatusWindow = nullptr;
    m_OtChangeStatusWindowOnShift = nullptr;
    m_OtChangeListViewDefaultItem = nullptr;
    m_OtChangeListViewDefaultItemOnShift = nullptr;
    m_OtMoveToLaunchState = nullptr;
    if (m_module == nullptr) {
        return FALSE;
    }
    FreeLibrary(m_module);
    m_module = nullptr;
    return TRUE;
}

BOOL CTurnixLibrary::Open(HWND window, DWORD mode, const TurnixHint* hint) {
    if (m_OtOpenTurnix == nullptr) {
        return FALSE;
    }
    m_connection = m_OtOpenTurnix(window, mode, hint);
    m_open = m_connection != 0;
    // Starting from the requested mode tells SelectItem whether the status window already shows
    // the list.
    m_listMode = mode == kTurnixModeList;
    // Built even without a connection, so that they are always complete when handed over.
    BuildItemList();
    BuildHint();
    // The button list must follow the item list, because its entries and caption point at texts
    // BuildItemList loads: m_texts 1 to 4 and the caption slot.
    BuildButtonList();
    return m_open;
}

void CTurnixLibrary::BuildItemList() {
    m_itemList.size = kListSize;
    m_itemEntries = std::make_unique<TurnixListEntry[]>(kItemStrings.size());
    for (std::size_t i = 0; i < kItemStrings.size(); ++i) {
        m_texts[i] = loadString(kItemStrings[i]);
        // Entries point into m_texts, so those strings must stay unchanged while the library can
        // read the list.
        m_itemEntries[i] = {16, m_texts[i].c_str(), 0, 1};
    }
    m_itemList.entries = m_itemEntries.get();
    m_itemList.count = static_cast<DWORD>(kItemStrings.size());
    m_itemList.flags = 1;
    m_itemList.end = kListEnd;
    m_texts[kCaptionText] = loadString(IDS_WHEEL_CAPTION);
    m_itemList.caption = m_texts[kCaptionText].c_str();
}

void CTurnixLibrary::BuildHint() {
    m_texts[kPlusText] = loadString(IDS_HINT_PLUS);
    m_texts[kMinusText] = loadString(IDS_HINT_MINUS);
    m_texts[kConfirmText] = loadString(IDS_HINT_CONFIRM);
    m_hint.empty = kEmptyText;
    m_hint.plus = m_texts[kPlusText].c_str();
    m_hint.minus = m_texts[kMinusText].c_str();
    m_hint.confirm = m_texts[kConfirmText].c_str();
    m_hint.first = 0;
    m_hint.second = 0;
}

void CTurnixLibrary::BuildButtonList() {
    m_buttonList.size = kListSize;
    m_buttonEntries = std::make_unique<TurnixListEntry[]>(kButtonItems.size());
    for (std::size_t i = 0; i < kButtonItems.size(); ++i) {
        // Entry 0 takes m_texts[4], the OK text, and entry 3 takes m_texts[1], the Help text.
        m_buttonEntries[i] = {16, m_texts[kButtonItems[i]].c_str(), 0, 1};
    }
    m_buttonList.entries = m_buttonEntries.get();
    m_buttonList.count = static_cast<DWORD>(kButtonItems.size());
    m_buttonList.current = 0;
    m_buttonList.flags = 0;
    m_buttonList.end = kListEnd;
    m_buttonList.caption = m_texts[kCaptionText].c_str();
}

void CTurnixLibrary::Close() {
    if (m_OtCloseTurnix != nullptr) {
        m_open = FALSE;
        m_OtCloseTurnix(m_connection);
    }
}

void CTurnixLibrary::MoveToLaunchState() {
    if (m_OtMoveToLaunchState != nullptr) {
        m_OtMoveToLaunchState(m_connection);
    }
}

DWORD CTurnixLibrary::SelectItem(DWORD item) {
    if (!m_open) {
        return 0;
    }
    // Already on the list: only the default entry moves.
    if (m_listMode) {
        return m_OtChangeListViewDefaultItem != nullptr
                   ? m_OtChangeListViewDefaultItem(m_connection, item)
                   : 0;
    }
    // A hint or notice is showing, so the whole list returns with `item` current; m_listMode turns
    // TRUE before the call, whatever it returns.
    m_itemList.current = item;
    m_listMode = TRUE;
    return m_OtChangeStatusWindow != nullptr
               ? m_OtChangeStatusWindow(m_connection, kTurnixModeList, &m_itemList)
               : 0;
}

DWORD CTurnixLibrary::ShowItemHint(UINT stringNumber) {
    if (!m_open) {
        return 0;
    }
    m_texts[kHintText] = loadString(stringNumber);
    // Reassigning the string can move its buffer, so the name is pointed at it again; with
    // m_listMode FALSE the next SelectItem resends the full list.
    m_hint.name = m_texts[kHintText].c_str();
    m_listMode = FALSE;
    return m_OtChangeStatusWindow != nullptr
               ? m_OtChangeStatusWindow(m_connection, kTurnixModeHint, &m_hint)
               : 0;
}

void CTurnixLibrary::ShowButtonList() {
    // Leaves m_listMode as it was.
    if (m_open && m_OtChangeStatusWindowOnShift != nullptr) {
        m_OtChangeStatusWindowOnShift(m_connection, kTurnixModeList, &m_buttonList);
    }
}
