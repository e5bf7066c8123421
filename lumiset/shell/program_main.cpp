// The program's main: the command line's answers come first and touch nothing; otherwise the
// installed program registers itself for the user, then the framework takes over.
#include <iostream>

#include "afx/app.h"
#include "shell/command_line.h"
#include "shell/first_start.h"

int main(int argc, char** argv) {
    if (const auto status = AnswerCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    RegisterOnFirstStart();
    return AfxWinMain(argc, argv);
}
