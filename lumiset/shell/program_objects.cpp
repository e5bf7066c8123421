// The program's process-wide objects, made before its entry in this order: its resources (part
// of the executable's image), the application object, then the registered messages.
#include "resources/resources.h"
#include "shell/camera_app.h"
#include "shell/registered_messages.h"

namespace {

[[maybe_unused]] const bool g_resourcesRegistered = (RegisterProgramResources(), true);

CCameraApp theApp;

[[maybe_unused]] const bool g_messagesRegistered = (RegisterProgramMessages(), true);

} // namespace
