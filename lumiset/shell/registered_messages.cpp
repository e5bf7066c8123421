#include "registered_messages.h"

#include "win/user.h"

UINT g_tessvidEventMessage = 0;
UINT g_turnixMessage = 0;

void RegisterProgramMessages() {
    g_tessvidEventMessage = RegisterWindowMessageA("TessvidEvent");
    g_turnixMessage = RegisterWindowMessageA("OrvoTurnix");
}
