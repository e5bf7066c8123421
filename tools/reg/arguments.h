// The command line of the reg tool, in the style of the Windows one:
//   reg query KEY [/v NAME | /ve] [/s]
//   reg add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]
//   reg delete KEY [/v NAME | /ve | /va] [/f]
//   reg export KEY FILE [/y]
//   reg import FILE
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace regtool {

enum class Operation { Help, Query, Add, Delete, Export, Import };

struct Arguments {
    Operation operation = Operation::Help;
    std::string key;                      // query, add, delete, export
    std::string file;                     // export, import
    std::optional<std::string> valueName; // /v NAME, or "" for /ve
    bool allValues = false;               // /va
    std::optional<std::string> type;      // /t
    std::optional<std::string> data;      // /d
    bool force = false;                   // /f and /y: no question asked
    bool recurse = false;                 // /s
};

// Throws Failure with the one-line syntax error.
Arguments parseArguments(const std::vector<std::string>& words);

const char* usage();

} // namespace regtool
