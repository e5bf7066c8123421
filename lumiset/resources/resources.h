// The program's resources as data: dialog templates 100 and 102 in English and Japanese, the
// string tables and icon 128. The executable's resources are part of its image on Windows;
// here they are registered for module null once, before anything loads them.
#pragma once

#include <span>

#include "platform/resources.h"
#include "win/dialog.h"

// Registers every resource of the program; registering again changes nothing.
void RegisterProgramResources();

// The pieces, for the registration and for tests that look at them.
const DialogTemplate& MainDialogTemplateEnglish();
const DialogTemplate& MainDialogTemplateJapanese();
const DialogTemplate& AboutDialogTemplateEnglish();
const DialogTemplate& AboutDialogTemplateJapanese();
std::span<const platform::resources::StringEntry> StringTableEnglish();
std::span<const platform::resources::StringEntry> StringTableJapanese();
std::span<const platform::resources::IconImage> ProgramIconImages();
