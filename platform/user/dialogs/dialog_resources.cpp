#include "platform/dialog_resources.h"

#include <map>
#include <mutex>
#include <tuple>

#include "kernel/instance.h"
#include "platform/resources.h"
#include "win/kernel.h"

namespace platform::resources {
namespace {

struct DialogResources {
    std::mutex mutex;
    std::map<std::tuple<HINSTANCE, UINT, WORD>, const DialogTemplate*> dialogs;
};

} // namespace

void registerDialog(HINSTANCE module, WORD language, UINT id, const DialogTemplate* dialog) {
    auto& all = service<DialogResources>();
    std::lock_guard lock(all.mutex);
    all.dialogs[{module, id, language}] = dialog;
}

const DialogTemplate* findDialog(HINSTANCE module, UINT id) {
    auto& all = service<DialogResources>();
    std::lock_guard lock(all.mutex);
    for (WORD language : {userLanguage(), kEnglish}) {
        if (auto it = all.dialogs.find({module, id, language}); it != all.dialogs.end()) {
            return it->second;
        }
    }
    auto any = all.dialogs.lower_bound({module, id, 0});
    if (any != all.dialogs.end() && std::get<0>(any->first) == module &&
        std::get<1>(any->first) == id) {
        return any->second;
    }
    return nullptr;
}

} // namespace platform::resources

namespace {

const DialogTemplate* templateNamed(HINSTANCE instance, LPCSTR name) {
    const DialogTemplate* found =
        IS_INTRESOURCE(name) ? platform::resources::findDialog(
                                   instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)))
                             : nullptr;
    if (found == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    return found;
}

} // namespace

extern "C" {

PLATFORM_API HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                     DLGPROC dialogProc, LPARAM initParam) {
    const DialogTemplate* found = templateNamed(instance, templateName);
    return found != nullptr
               ? CreateDialogIndirectParamA(instance, found, owner, dialogProc, initParam)
               : nullptr;
}

PLATFORM_API INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                     DLGPROC dialogProc, LPARAM initParam) {
    const DialogTemplate* found = templateNamed(instance, templateName);
    return found != nullptr ? DialogBoxIndirectParamA(instance, found, owner, dialogProc, initParam)
                            : -1;
}
}
