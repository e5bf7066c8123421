// The text form of a hive: a header line, then "[key\path]" sections, each followed by its
// values as "name"=type:data lines. This is what machine.hive, the user hives and the files
// of "reg export" hold.
//
//   Vistrel registry hive 2
//
//   [Software\Orvo Corporation\Shared Info\Shared DLLs]
//   "Tessvid.dll"=sz:"/opt/vistrel/lib/libTessvid.so"
//   @=binary:hex:01,02,ff
//
//   [System\CurrentControlSet\Services\Tessvid\Parameters]
//   "Brightness"=dword:0x00000140
//   "Odd"=sz:raw"four"
//
// Names: @ is the default value; other names are quoted. Types: none, sz, expand_sz, binary,
// dword, multi_sz, qword, or a decimal type number. Data, for any type:
//   "text"     the text followed by one zero byte (a string stored with its terminator)
//   raw"text"  exactly the bytes of the text, nothing added
//   hex:aa,bb  the bytes in hexadecimal (hex: alone is no bytes)
//   0x1234     for dword (4 bytes) and qword (8 bytes): the little-endian number
// Quoted text escapes \\ \" \0 \n \r \t and \xHH; other bytes stand as they are.
// A key without values is listed only when nothing below it implies it; "[]" holds values of
// the hive's top key. Blank lines and lines starting with ; or # are ignored.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "registry/hive_tree.h"

namespace platform::hive {

// Hive files carry a trailer (registry/hive_seal.h); those of the earlier format do not.
inline constexpr std::string_view kHiveHeader = "Vistrel registry hive 2";
inline constexpr std::string_view kLegacyHiveHeader = "Vistrel registry hive 1";
inline constexpr std::string_view kExportHeader = "Vistrel registry export 1";

struct ParseError {
    std::size_t line = 0;
    std::string message;
};

// Reads text that starts with the given header into root (which should be empty).
std::optional<ParseError> parse(std::string_view text, std::string_view header, Key& root);

// Writes root and everything below it; parse() gives the same tree back.
std::string format(const Key& root, std::string_view header);

// A name the text form can hold as a key: not empty, no backslash, no control character.
bool validKeyName(std::string_view name);

} // namespace platform::hive
