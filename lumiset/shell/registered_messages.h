// The registered window messages that the main dialog answers: the camera library's event
// message and the thumb-wheel library's message. Their numbers are registered once at start,
// before any window exists, and kept here for the dialog's message map.
#pragma once

#include "win/windef.h"

extern UINT g_tessvidEventMessage;
extern UINT g_turnixMessage;

// Registers "TessvidEvent", then "OrvoTurnix". Registering again gives the same numbers.
void RegisterProgramMessages();
