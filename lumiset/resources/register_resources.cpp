// Registration of the program's resources for the executable (module null).
#include "platform/dialog_resources.h"
#include "resource_ids.h"
#include "resources.h"

void RegisterProgramResources() {
    using namespace platform::resources;
    registerStrings(nullptr, kEnglish, StringTableEnglish());
    registerStrings(nullptr, kJapanese, StringTableJapanese());
    registerDialog(nullptr, kEnglish, IDD_CAMERA_DIALOG, &MainDialogTemplateEnglish());
    registerDialog(nullptr, kJapanese, IDD_CAMERA_DIALOG, &MainDialogTemplateJapanese());
    registerDialog(nullptr, kEnglish, IDD_ABOUTBOX, &AboutDialogTemplateEnglish());
    registerDialog(nullptr, kJapanese, IDD_ABOUTBOX, &AboutDialogTemplateJapanese());
    registerIcon(nullptr, IDR_MAINFRAME, ProgramIconImages());
}
