// Dialog templates as a module's resources, beside its strings and icons (platform/
// resources.h): registered per module, language and id, found by DialogBoxParamA and
// CreateDialogParamA in the user's language, else in English, else in any language.
#pragma once

#include "win/dialog.h"

namespace platform::resources {

// The template is kept by pointer, so static data. Registering the same module, language and
// id again replaces the earlier template.
PLATFORM_API void registerDialog(HINSTANCE module, WORD language, UINT id,
                                 const DialogTemplate* dialog);
PLATFORM_API const DialogTemplate* findDialog(HINSTANCE module, UINT id);

} // namespace platform::resources
