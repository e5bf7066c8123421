// The program's main for a program written on the framework: it only hands over.
#include "afx/app.h"

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
