/*
 * Turns a 32-bit handle taken from a request into a shared EventRef. The event object is
 * referenced with EVENT_MODIFY_STATE access as seen from user mode, and the reference is held by a
 * PlatformEvent. The kernel object therefore stays valid until the last EventRef copy goes, when
 * the destructor dereferences it. signal sets the event.
 */
#include "driver/platform_event.h"

#include <memory>

#include "win/ddk.h"

namespace glimmercam {
namespace {

class PlatformEvent final : public EventObject {
  public:
    explicit PlatformEvent(PVOID object) : object_(object) {}
    ~PlatformEvent() override { ObDereferenceObject(object_); }
    PlatformEvent(const PlatformEvent&) = delete;
    PlatformEvent& operator=(const PlatformEvent&) = delete;

    // No priority boost, and FALSE because no wait call follows right after the set.
    void signal() override { KeSetEvent(static_cast<PRKEVENT>(object_), IO_NO_INCREMENT, FALSE); }

  private:
    PVOID object_;
};

} // namespace

// UserMode makes the kernel check the handle and its access against the caller. Any failure,
// whether a bad handle, a non-event object or missing modify access, gives null.
EventRef referencePlatformEvent(std::uint32_t handle) {
    PVOID object = nullptr;
    // Handles travel in requests as 32-bit values, widened back as on 64-bit Windows.
    const NTSTATUS status =
        ObReferenceObjectByHandle(LongToHandle(static_cast<LONG>(handle)), EVENT_MODIFY_STATE,
                                  *ExEventObjectType, UserMode, &object, nullptr);
    if (!NT_SUCCESS(status)) {
        return nullptr;
    }
    return std::make_shared<PlatformEvent>(object);
}

} // namespace glimmercam
