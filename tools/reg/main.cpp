// reg: reads and writes the platform's registry from the command line, through the Reg* calls.
#include <iostream>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "failure.h"

int main(int argc, char** argv) {
    using namespace regtool;
    try {
        const Arguments args = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
        switch (args.operation) {
        case Operation::Help:
            std::cout << usage();
            return 0;
        case Operation::Query:
            return query(args);
        case Operation::Add:
            return add(args);
        case Operation::Delete:
            return deleteEntries(args);
        case Operation::Export:
            return exportKey(args);
        case Operation::Import:
            return importFile(args);
        }
    } catch (const Failure& failure) {
        std::cout.flush();
        if (*failure.what() != '\0') {
            std::cerr << failure.what() << '\n';
        }
    }
    return 1;
}
