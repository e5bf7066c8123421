// reg export and reg import: a subtree to and from a file in the hive's own text form, its
// sections named from the root ("[HKEY_LOCAL_MACHINE\Software\...]").
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "commands.h"
#include "failure.h"
#include "key_name.h"
#include "key_walk.h"
#include "registry/hive_text.h"

namespace regtool {
namespace {

namespace hive = platform::hive;

bool confirmOverwrite(const std::string& file) {
    std::cout << "File " << file << " already exists. Overwrite (Yes/No)? " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) {
        std::cout << '\n';
        return false;
    }
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

} // namespace

int exportKey(const Arguments& args) {
    const KeyName name = parseKeyName(args.key);
    OpenKey key(name.root, name.path, KEY_READ);
    hive::Key top;
    hive::Key* at = &top;
    std::string last = name.rootName;
    std::stringstream path(name.path);
    for (std::string part; std::getline(path, part, '\\');) {
        at = &at->addSubkey(last);
        last = part;
    }
    at->addSubkey(last) = readTree(key.get(), last);

    std::error_code ignored;
    if (!args.force && std::filesystem::exists(args.file, ignored) &&
        !confirmOverwrite(args.file)) {
        std::cout << "The operation was cancelled." << std::endl;
        return 1;
    }
    std::ofstream out(args.file, std::ios::binary | std::ios::trunc);
    out << hive::format(top, hive::kExportHeader);
    out.close();
    if (!out) {
        throw Failure("ERROR: Cannot write " + args.file + ": " + std::strerror(errno) + ".");
    }
    std::cout << "The operation completed successfully." << std::endl;
    return 0;
}

int importFile(const Arguments& args) {
    std::ifstream in(args.file, std::ios::binary);
    if (!in) {
        throw Failure("ERROR: Cannot read " + args.file + ": " + std::strerror(errno) + ".");
    }
    std::stringstream text;
    text << in.rdbuf();
    hive::Key top;
    if (auto error = hive::parse(text.str(), hive::kExportHeader, top)) {
        throw Failure("ERROR: " + args.file + " line " + std::to_string(error->line) + ": " +
                      error->message + ".");
    }
    if (!top.values().empty()) {
        throw Failure("ERROR: " + args.file + ": values must stand under a root key.");
    }
    // Every root is checked before anything is written.
    for (const auto& root : top.subkeys()) {
        if (rootByName(root->name()) == nullptr) {
            throw Failure("ERROR: " + args.file + ": unknown root key \"" + root->name() + "\".");
        }
    }
    for (const auto& root : top.subkeys()) {
        writeTree(rootByName(root->name()), *root);
    }
    std::cout << "The operation completed successfully." << std::endl;
    return 0;
}

} // namespace regtool
