// The program's main: the installed program registers itself for the user first, then the
// framework takes over.
#include "afx/app.h"
#include "shell/first_start.h"

int main(int argc, char** argv) {
    RegisterOnFirstStart();
    return AfxWinMain(argc, argv);
}
