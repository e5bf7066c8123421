// libTurnix.so: the notebook's thumb-wheel library. A program opens a connection for one of its
// windows, hands over what the wheel's status window shows (a list of items, a hint while an
// item is adjusted, a second list for the wheel's shifted state) and receives the wheel's input
// as the registered window message "OrvoTurnix" (wParam the code, lParam the data).
//
// Descriptors keep the maker's layout of 32-bit words. A word that holds a pointer takes a
// pointer's width and alignment, so the same structures serve 32-bit and 64-bit programs.
#pragma once

#include <cstddef>

#include "win/windef.h"

#define TURNIX_API extern "C" __attribute__((visibility("default")))

// The registered message that carries the wheel's codes to the connected window.
inline constexpr const char* kTurnixMessageName = "OrvoTurnix";

// Status-window modes: the descriptor handed over is a hint, or a list.
inline constexpr DWORD kTurnixModeList = 0x100;
inline constexpr DWORD kTurnixModeHint = 0x10000;

// Codes sent to the connected window.
inline constexpr DWORD kTurnixCodeUp = 1;        // the hint's "+": data = notches turned
inline constexpr DWORD kTurnixCodeDown = 2;      // the hint's "-": data = notches turned
inline constexpr DWORD kTurnixCodeConfirm = 3;   // the hint's confirm text was pressed; data 0
inline constexpr DWORD kTurnixCodePress = 0x100; // the wheel was pressed on an entry
inline constexpr DWORD kTurnixCodeMove = 0x200;  // the wheel moved to another entry
// Set in the data of 0x100 and 0x200 when the entry belongs to the shifted state's list.
inline constexpr DWORD kTurnixShiftedList = 0x10000;

// Word 1 of a list descriptor and of a list entry.
inline constexpr DWORD kTurnixListSize = 32;
inline constexpr DWORD kTurnixEntrySize = 16;

// One entry of a list: 16; its text; 0; 1 when it can be chosen, 0 when it is shown greyed.
struct OtListEntry {
    DWORD size;
    const char* text;
    DWORD reserved;
    DWORD enabled;
};

// A list: 32; its entries; their number; the current entry; 1 when the list is a ring that the
// wheel goes round, 0 when the wheel stops at its ends; the caption; a word the library does
// not read; -1 closing the descriptor.
struct OtListDescriptor {
    DWORD size;
    OtListEntry* entries;
    DWORD count;
    DWORD current;
    DWORD ring;
    const char* caption;
    DWORD unused;
    DWORD end;
};

// A hint: the adjusted item's name, a second line (may be empty), the texts beside the wheel's
// turn up, turn down and press, and two bytes the library keeps but does not use.
struct OtHint {
    const char* name;
    const char* detail;
    const char* up;
    const char* down;
    const char* confirm;
    BYTE first;
    BYTE second;
};

// Where each word sits: word n at 4 * (n - 1) with 32-bit pointers; with 64-bit pointers a
// pointer word is aligned to 8 and the words after it move along.
constexpr std::size_t kTurnixPointerWords = sizeof(void*) / 4;
static_assert(offsetof(OtListEntry, text) == 4 * kTurnixPointerWords);
static_assert(offsetof(OtListEntry, enabled) == 8 * kTurnixPointerWords + 4);
static_assert(offsetof(OtListDescriptor, count) == 8 * kTurnixPointerWords);
static_assert(offsetof(OtListDescriptor, ring) == 8 * kTurnixPointerWords + 8);
static_assert(offsetof(OtListDescriptor, caption) ==
              16 * kTurnixPointerWords + 4 * (2 - kTurnixPointerWords));
static_assert(offsetof(OtListDescriptor, end) ==
              offsetof(OtListDescriptor, caption) + sizeof(void*) + 4);
static_assert(offsetof(OtHint, first) == 5 * sizeof(void*));

// Every entry point runs on the thread of the window the connection was opened for; the status
// window belongs to that thread. A connection is a non-zero 32-bit value; 0 means failure.
TURNIX_API DWORD OtOpenTurnix(HWND window, DWORD mode, const void* descriptor);
TURNIX_API DWORD OtCloseTurnix(DWORD connection);
TURNIX_API DWORD OtChangeStatusWindow(DWORD connection, DWORD mode, const void* descriptor);
TURNIX_API DWORD OtChangeStatusWindowOnShift(DWORD connection, DWORD mode, const void* descriptor);
TURNIX_API DWORD OtChangeListViewDefaultItem(DWORD connection, DWORD item);
TURNIX_API DWORD OtChangeListViewDefaultItemOnShift(DWORD connection, DWORD item);
TURNIX_API DWORD OtMoveToLaunchState(DWORD connection);
