// Kernel calls for drivers: references on the objects behind their callers' handles.
#include <memory>

#include "kernel/event.h"
#include "kernel/handles.h"
#include "win/ddk.h"

struct OBJECT_TYPE {
    const char* name;
};

namespace platform::devices {
namespace {

// What a referenced object pointer points to: the driver's own hold on the object.
struct ObjectReference {
    std::shared_ptr<KernelObject> object;
};

OBJECT_TYPE eventType{"Event"};
POBJECT_TYPE eventTypePointer = &eventType;

} // namespace
} // namespace platform::devices

extern "C" {

PLATFORM_API POBJECT_TYPE* ExEventObjectType = &platform::devices::eventTypePointer;

PLATFORM_API NTSTATUS ObReferenceObjectByHandle(HANDLE handle, ACCESS_MASK, POBJECT_TYPE objectType,
                                                KPROCESSOR_MODE, PVOID* object,
                                                POBJECT_HANDLE_INFORMATION handleInformation) {
    using namespace platform::devices;
    if (object == nullptr) {
        return STATUS_INVALID_PARAMETER;
    }
    *object = nullptr;
    auto target = platform::handles().get(handle);
    if (!target) {
        return STATUS_INVALID_HANDLE;
    }
    if (objectType == &eventType && !platform::isEvent(*target)) {
        return STATUS_OBJECT_TYPE_MISMATCH;
    }
    if (handleInformation != nullptr) {
        *handleInformation = {0, 0x001F0003u}; // EVENT_ALL_ACCESS
    }
    // Ownership passes to the caller until ObDereferenceObject.
    *object = std::make_unique<ObjectReference>(ObjectReference{std::move(target)}).release();
    return STATUS_SUCCESS;
}

PLATFORM_API void ObDereferenceObject(PVOID object) {
    std::unique_ptr<platform::devices::ObjectReference> reference(
        static_cast<platform::devices::ObjectReference*>(object));
}

PLATFORM_API LONG KeSetEvent(PRKEVENT event, KPRIORITY, BOOLEAN) {
    auto* reference = reinterpret_cast<platform::devices::ObjectReference*>(event);
    if (reference == nullptr || !reference->object) {
        return 0;
    }
    return platform::signalEvent(*reference->object).value_or(false) ? 1 : 0;
}
}
