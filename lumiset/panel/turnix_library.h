// CTurnixLibrary: the program's binding to the notebook maker's thumb-wheel library. It holds
// the loaded module, the connection for the dialog window, the descriptors that the library's
// status window shows, and the seven entry points bound by name. Without the library every
// operation does nothing, and the dialog works without the wheel.
//
// The descriptors keep the maker's layout of 32-bit words; a word that holds a pointer takes a
// pointer's width and alignment, which is how the library reads them in a 64-bit process.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "win/windef.h"

// Status-window modes of OtOpenTurnix, OtChangeStatusWindow and OtChangeStatusWindowOnShift.
inline constexpr DWORD kTurnixModeList = 0x100;
inline constexpr DWORD kTurnixModeHint = 0x10000;

// One entry of a list shown by the status window: 16, its text, 0, 1 (it can be chosen).
struct TurnixListEntry {
    DWORD size = 16;
    const char* text = nullptr;
    DWORD reserved = 0;
    DWORD enabled = 1;
};

// A list for the status window: the twelve panel items, or the four command buttons. Words: 32,
// the entries, their number, the current entry, 1 for the item list (0 for the buttons), the
// caption, a word left 0, and -1 closing it.
struct TurnixListDescriptor {
    DWORD size = 0;
    TurnixListEntry* entries = nullptr;
    DWORD count = 0;
    DWORD current = 0;
    DWORD flags = 0;
    const char* caption = nullptr;
    DWORD reserved = 0;
    DWORD end = 0;
};

// The hint shown while one item is being adjusted: its name, a second line left empty, the
// texts beside turning up, turning down and pressing, and two bytes left 0.
struct TurnixHint {
    const char* name = nullptr;
    const char* empty = nullptr;
    const char* plus = nullptr;
    const char* minus = nullptr;
    const char* confirm = nullptr;
    BYTE first = 0;
    BYTE second = 0;
};

class CTurnixLibrary {
  public:
    CTurnixLibrary() = default;
    // Frees a library still loaded; the dialog unloads it itself at destruction.
    virtual ~CTurnixLibrary();
    CTurnixLibrary(const CTurnixLibrary&) = delete;
    CTurnixLibrary& operator=(const CTurnixLibrary&) = delete;

    BOOL Load();
    BOOL Unload();
    BOOL Open(HWND window, DWORD mode, const TurnixHint* hint);
    void Close();
    void MoveToLaunchState();
    DWORD SelectItem(DWORD item);
    DWORD ShowItemHint(UINT stringNumber);
    // Shows a short notice in the status window in place of the list, as an item's hint is
    // shown (panel/turnix_notice.cpp); the next SelectItem brings the list back.
    DWORD ShowNotice(const std::string& text);
    void ShowButtonList();

    BOOL IsOpen() const { return m_open; }
    HMODULE module() const { return m_module; }

  private:
    // Where each text of m_texts is kept: the twelve items in list order, then these.
    static constexpr std::size_t kCaptionText = 12;
    static constexpr std::size_t kPlusText = 13;
    static constexpr std::size_t kMinusText = 14;
    static constexpr std::size_t kConfirmText = 15;
    static constexpr std::size_t kHintText = 16;

    void BuildItemList();
    void BuildHint();
    void BuildButtonList();

    using OpenFn = DWORD (*)(HWND window, DWORD mode, const void* hint);
    using ConnectionFn = DWORD (*)(DWORD connection);
    using ChangeFn = DWORD (*)(DWORD connection, DWORD mode, const void* descriptor);
    using ItemFn = DWORD (*)(DWORD connection, DWORD item);

    BOOL m_open = FALSE;
    BOOL m_listMode = FALSE;
    TurnixListDescriptor m_itemList;
    TurnixHint m_hint;
    // A notice: the hint's shape with its text alone, no wheel directions beside it.
    TurnixHint m_notice;
    std::array<std::string, 17> m_texts;
    TurnixListDescriptor m_buttonList;
    std::unique_ptr<TurnixListEntry[]> m_itemEntries;
    std::unique_ptr<TurnixListEntry[]> m_buttonEntries;
    HMODULE m_module = nullptr;
    DWORD m_connection = 0;
    OpenFn m_OtOpenTurnix = nullptr;
    ConnectionFn m_OtCloseTurnix = nullptr;
    ChangeFn m_OtChangeStatusWindow = nullptr;
    ChangeFn m_OtChangeStatusWindowOnShift = nullptr;
    ItemFn m_OtChangeListViewDefaultItem = nullptr;
    ItemFn m_OtChangeListViewDefaultItemOnShift = nullptr;
    ConnectionFn m_OtMoveToLaunchState = nullptr;
};
