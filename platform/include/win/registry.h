// The registry: predefined roots, typed values and the Reg* calls.
#pragma once

#include "win/windef.h"

// The predefined roots are fixed numbers with the top bit of 32 set; the cast through ULONG_PTR
// widens each as an unsigned integer before it becomes a handle, so 0x80000002 stays positive on
// 64-bit builds.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

// Type codes stored beside each value, answered through the type argument of RegQueryValueExA and
// RegEnumValueA and given to RegSetValueExA.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define READ_CONTROL 0x00020000u
#define DELETE_ACCESS 0x00010000u
#define WRITE_DAC 0x00040000u
#define WRITE_OWNER 0x00080000u
#define MAXIMUM_ALLOWED 0x02000000u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
// The combined rights are unions of the bits above: KEY_READ is READ_CONTROL 0x20000 plus query
// 0x1, enumerate 0x8 and notify 0x10, giving 0x20019; KEY_WRITE adds set 0x2 and create 0x4 to
// READ_CONTROL for 0x20006; KEY_ALL_ACCESS is the four standard rights 0xF0000 with all six key
// bits 0x3F.
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE 0x00020019u
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_OPTION_NON_VOLATILE 0u
#define REG_OPTION_VOLATILE 1u
#define REG_OPTION_OPEN_LINK 8u
// What RegCreateKeyExA writes through its disposition argument.
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

// Registry results beyond the common error numbers of win/windef.h.
#define ERROR_BAD_PATHNAME 161L
#define ERROR_REGISTRY_IO_FAILED 1016L
#define ERROR_NO_SYSTEM_RESOURCES 1450L

// One 64-bit value kept as two 32-bit halves, low half first.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using PFILETIME = FILETIME*;

extern "C" {
PLATFORM_API LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired,
                                   PHKEY result);
PLATFORM_API LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className,
                                     DWORD options, REGSAM desired,
                                     const SECURITY_ATTRIBUTES* security, PHKEY result,
                                     LPDWORD disposition);
PLATFORM_API LSTATUS RegCloseKey(HKEY key);
// dataSize goes in as the buffer's size in bytes and comes back as the size of the value.
PLATFORM_API LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                      LPBYTE data, LPDWORD dataSize);
PLATFORM_API LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type,
                                    const BYTE* data, DWORD dataSize);
PLATFORM_API LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize,
                                   LPDWORD reserved, LPSTR className, LPDWORD classSize,
                                   PFILETIME lastWriteTime);
PLATFORM_API LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize,
                                   LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
PLATFORM_API LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);
PLATFORM_API LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
}
