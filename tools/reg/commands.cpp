/*
 * Carries out query, add and delete on the registry through the Win32 Reg* calls, printing in the
 * layout and wording of the Windows reg tool. Each command parses the key name, opens or creates
 * the key, and sends every failed status through check, which throws Failure. Questions go through
 * confirm unless /f was given, and a refusal ends the command with status 1.
 */
#include "commands.h"

#include <cctype>
#include <iostream>

#include "failure.h"
#include "key_name.h"
#include "key_walk.h"
#include "value_data.h"

namespace regtool {
namespace {

constexpr const char* kDone = "The operation completed successfully.";

// The unnamed default value has the empty name.
std::string shownName(const std::string& name) {
    return name.empty() ? "(Default)" : name;
}

std::string valueLine(const std::string& name, std::uint32_t type, const std::string& data) {
    return "    " + shownName(name) + "    " + typeName(type) + "    " + showData(type, data);
}

// Asks on stdout and reads the answer from stdin; no answer (end of input) is no.
bool confirm(const std::string& question) {
    // The question ends without a newline, so it is flushed before the answer is read.
    std::cout << question << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) {
        // At end of input this newline ends the question's line.
        std::cout << '\n';
        return false;
    }
    for (auto& c : answer) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Case is ignored, so "Y" and "YES" count as yes; anything else, including an empty answer, is
    // no.
    return answer == "y" || answer == "yes";
}

int cancelled() {
    std::cout << "The operation was cancelled." << std::endl;
    return 1;
}

// Depth first: a key's own values come first, then each subkey is printed whole before the next.
// Each subkey is opened read-only and named by its parent's full name plus a backslash.
void printTree(HKEY key, const std::string& fullName) {
    std::cout << '\n' << fullName << '\n';
    for (const auto& value : readValues(key)) {
        std::cout << valueLine(value.name, value.type, value.data) << '\n';
    }
    for (const auto& sub : readSubkeyNames(key)) {
        OpenKey child(key, sub, KEY_READ);
        printTree(child.get(), fullName + '\\' + sub);
    }
}

} // namespace

int query(const Arguments& args) {
    const KeyName name = parseKeyName(args.key);
    OpenKey key(name.root, name.path, KEY_READ);
    if (args.valueName) {
        DWORD type = 0;
        DWORD size = 0;
        std::string data;
        LSTATUS status = ERROR_MORE_DATA;
        // The first call asks only for the size. If the value grows before the second call reads
        // it, that call answers ERROR_MORE_DATA and both calls are repeated.
        while (status == ERROR_MORE_DATA) {
            check(RegQueryValueExA(key.get(), args.valueName->c_str(), nullptr, &type, nullptr,
                                   &size));
            data.assign(size, '\0');
            status = RegQueryValueExA(key.get(), args.valueName->c_str(), nullptr, &type,
                                      reinterpret_cast<LPBYTE>(data.data()), &size);
        }
        check(status);
        // The read sets size to the bytes it wrote, which may be fewer than the buffer holds.
        data.resize(size);
        std::cout << '\n'
                  << name.full() << '\n'
                  << valueLine(*args.valueName, type, data) << "\n\n";
        return 0;
    }
    if (args.recurse) {
        printTree(key.get(), name.full());
        return 0;
    }
    std::cout << '\n' << name.full() << '\n';
    for (const auto& value : readValues(key.get())) {
        std::cout << valueLine(value.name, value.type, value.data) << '\n';
    }
    const auto subkeys = readSubkeyNames(key.get());
    // The blank line separates the values from the subkey names, and is printed only when there
    // are subkeys.
    if (!subkeys.empty()) {
        std::cout << '\n';
    }
    for (const auto& sub : subkeys) {
        std::cout << name.full() << '\\' << sub << '\n';
    }
    return 0;
}

int add(const Arguments& args) {
    const KeyName name = parseKeyName(args.key);
    // A bare root may take a value, but it cannot be created as a key.
    if (name.path.empty() && !args.valueName) {
        syntaxError("reg add needs a key below the root");
    }
    if (!args.valueName) {
        // Without a value name, add only makes sure the key exists.
        OpenKey::create(name.root, name.path, KEY_READ);
        std::cout << kDone << std::endl;
        return 0;
    }
    // The data is checked before anything is created.
    const std::uint32_t type = args.type ? parseType(*args.type) : REG_SZ;
    const std::string data = parseData(type, args.data);
    auto key = OpenKey::create(name.root, name.path, KEY_SET_VALUE | KEY_QUERY_VALUE);
    // A probe with no buffer: ERROR_FILE_NOT_FOUND means the value is new, success means it exists
    // and the user is asked, and any other status throws.
    if (!args.force) {
        DWORD oldType = 0;
        const LSTATUS status = RegQueryValueExA(key.get(), args.valueName->c_str(), nullptr,
                                                &oldType, nullptr, nullptr);
        if (status != ERROR_FILE_NOT_FOUND) {
            check(status);
            if (!confirm("Value " + shownName(*args.valueName) + " exists, overwrite(Yes/No)? ")) {
                return cancelled();
            }
        }
    }
    check(RegSetValueExA(key.get(), args.valueName->c_str(), 0, type,
                         reinterpret_cast<const BYTE*>(data.data()),
                         static_cast<DWORD>(data.size())));
    std::cout << kDone << std::endl;
    return 0;
}

int deleteEntries(const Arguments& args) {
    const KeyName name = parseKeyName(args.key);
    if (args.valueName || args.allValues) {
        OpenKey key(name.root, name.path, KEY_SET_VALUE | KEY_QUERY_VALUE);
        const std::string question =
            args.allValues ? "Delete all values under the registry key " + name.full()
                           : "Delete the registry value " + shownName(*args.valueName);
        if (!args.force && !confirm(question + " (Yes/No)? ")) {
            return cancelled();
        }
        if (args.allValues) {
            for (const auto& value : readValues(key.get())) {
                check(RegDeleteValueA(key.get(), value.name.c_str()));
            }
        } else {
            check(RegDeleteValueA(key.get(), args.valueName->c_str()));
        }
        std::cout << kDone << std::endl;
        return 0;
    }
    if (name.path.empty()) {
        throw Failure("ERROR: A root key cannot be deleted.");
    }
    { OpenKey exists(name.root, name.path, KEY_READ); }
    // The key was opened and closed just above only to check it before this question; nothing uses
    // that handle.
    if (!args.force &&
        !confirm("Permanently delete the registry key " + name.full() + " (Yes/No)? ")) {
        return cancelled();
    }
    check(deleteTree(name.root, name.path));
    std::cout << kDone << std::endl;
    return 0;
}

} // namespace regtool
