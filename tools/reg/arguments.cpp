/*
 * Turns the reg tool's words into an Arguments record, in the Windows reg syntax. The first word
 * picks an entry of kOperations, which gives how many names that operation takes and which options
 * it accepts. Each later word is either an option, checked against that list and against the other
 * options, or a name; the names are counted and then placed as key and file. Every refusal goes
 * through syntaxError, which throws, so a record that is returned has passed every check.
 */
#include "arguments.h"

#include <algorithm>
#include <cctype>

#include "failure.h"

namespace regtool {
namespace {

// The cast through unsigned char keeps bytes above 127 valid for tolower.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "/v", "-ve", "/?": a short word of letters after / or -. Anything else, such as the file
// name "/tmp/saved.reg", is a name.
bool isOption(const std::string& word) {
    // Only lengths 2 and 3 qualify, so "/tmp" (length 4) is a name while "/v" is an option; "/?"
    // is matched by name because '?' is not a letter.
    if (word.size() < 2 || word.size() > 3 || (word[0] != '/' && word[0] != '-')) {
        return false;
    }
    return word == "/?" || word == "-?" ||
           std::all_of(word.begin() + 1, word.end(),
                       [](unsigned char c) { return std::isalpha(c) != 0; });
}

struct OperationName {
    const char* name;
    Operation operation;
    std::size_t positional; // KEY and/or FILE
    // Each name has a space on both sides, so looking up " v " does not match inside " ve ".
    const char* options;    // the options it takes, as " v ve va t d f s y "
};

constexpr OperationName kOperations[] = {
    {"query", Operation::Query, 1, " v ve s "},      {"add", Operation::Add, 1, " v ve t d f "},
    {"delete", Operation::Delete, 1, " v ve va f "}, {"export", Operation::Export, 2, " y "},
    {"import", Operation::Import, 1, " "},
};

} // namespace

Arguments parseArguments(const std::vector<std::string>& words) {
    Arguments args;
    if (words.empty()) {
        syntaxError("no operation given (query, add, delete, export or import)");
    }
    // Help asked before any operation leaves the default Help in the record.
    if (words[0] == "/?" || words[0] == "-?" || lower(words[0]) == "/h") {
        return args;
    }
    const auto* op = std::find_if(std::begin(kOperations), std::end(kOperations),
                                  [&](const auto& o) { return lower(words[0]) == o.name; });
    if (op == std::end(kOperations)) {
        syntaxError("unknown operation \"" + words[0] + "\"");
    }
    args.operation = op->operation;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!isOption(word)) {
            positional.push_back(word);
            continue;
        }
        const std::string option = lower(word.substr(1));
        // /? after the operation wins over everything still unread: parsing stops and the later
        // words are never checked.
        if (option == "?") {
            args.operation = Operation::Help;
            return args;
        }
        if (std::string(op->options).find(' ' + option + ' ') == std::string::npos) {
            syntaxError("\"" + word + "\" is not an option of reg " + op->name);
        }
        // Consumes the next word as the option's value whatever it looks like, so in "/v /x" the
        // value name is "/x".
        const auto takeWord = [&]() -> std::string {
            if (i + 1 >= words.size()) {
                syntaxError("\"" + word + "\" needs a value after it");
            }
            return words[++i];
        };
        const auto once = [&](bool alreadyGiven) {
            if (alreadyGiven) {
                syntaxError("\"" + word + "\" is given twice or clashes with another option");
            }
        };
        if (option == "v") {
            // /v, /ve and /va all choose the values to act on, so any two of them together are
            // refused.
            once(args.valueName.has_value() || args.allValues);
            args.valueName = takeWord();
        } else if (option == "ve") {
            once(args.valueName.has_value() || args.allValues);
            args.valueName = "";
        } else if (option == "va") {
            once(args.valueName.has_value() || args.allValues);
            args.allValues = true;
        } else if (option == "t") {
            once(args.type.has_value());
            args.type = takeWord();
        } else if (option == "d") {
            once(args.data.has_value());
            args.data = takeWord();
        } else if (option == "f" || option == "y") {
            args.force = true;
        } else if (option == "s") {
            args.recurse = true;
        }
    }
    // For example, "reg export HKCU\A" with no file name has one name where two are needed, so it
    // is refused here.
    if (positional.size() != op->positional) {
        syntaxError(std::string("reg ") + op->name + " takes " +
                    (op->operation == Operation::Export   ? "a key and a file name"
                     : op->operation == Operation::Import ? "one file name"
                                                          : "one key") +
                    ", not " + std::to_string(positional.size()) + " name(s)");
    }
    if (op->operation == Operation::Import) {
        args.file = positional[0];
    } else {
        args.key = positional[0];
        if (op->operation == Operation::Export) {
            args.file = positional[1];
        }
    }
    // Checked after the loop so that the order of the options does not matter.
    if ((args.type || args.data) && !args.valueName) {
        syntaxError("/t and /d need /v NAME or /ve");
    }
    if (args.recurse && args.valueName) {
        syntaxError("/s cannot be combined with /v or /ve");
    }
    return args;
}

const char* usage() {
    return "Usage:\n"
           "  reg query KEY [/v NAME | /ve] [/s]\n"
           "  reg add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]\n"
           "  reg delete KEY [/v NAME | /ve | /va] [/f]\n"
           "  reg export KEY FILE [/y]\n"
           "  reg import FILE\n"
           "\n"
           "KEY begins with HKLM, HKCU or HKCR (or HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER,\n"
           "HKEY_CLASSES_ROOT). TYPE is REG_SZ (default), REG_EXPAND_SZ, REG_MULTI_SZ (items\n"
           "separated by \\0), REG_DWORD or REG_QWORD (decimal or 0x hexadecimal), REG_BINARY or\n"
           "REG_NONE (hexadecimal digits). /f and /y answer yes to every question. Deleting a\n"
           "key deletes everything below it. The registry lives under $VISTREL_ROOT.\n";
}

} // namespace regtool
