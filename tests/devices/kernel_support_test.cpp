// What drivers hold of their callers' objects: references taken through handles.
#include <gtest/gtest.h>

#include "support/fresh_root.h"
#include "win/ddk.h"
#include "win/kernel.h"

namespace {

using KernelSupport = testsupport::PlatformTest;

TEST_F(KernelSupport, AReferencedEventOutlivesItsHandleAndIsSignalledThroughIt) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "ReferencedEvent");
    HANDLE second = CreateEventA(nullptr, FALSE, FALSE, "ReferencedEvent");
    PVOID object = nullptr;
    ASSERT_EQ(ObReferenceObjectByHandle(event, EVENT_MODIFY_STATE, *ExEventObjectType, UserMode,
                                        &object, nullptr),
              STATUS_SUCCESS);
    ASSERT_NE(object, nullptr);
    CloseHandle(event);
    EXPECT_EQ(KeSetEvent(static_cast<PRKEVENT>(object), IO_NO_INCREMENT, FALSE), 0);
    EXPECT_EQ(KeSetEvent(static_cast<PRKEVENT>(object), IO_NO_INCREMENT, FALSE), 1)
        << "answers the state before";
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ObDereferenceObject(object);
    CloseHandle(second);
}

TEST_F(KernelSupport, OnlyEventHandlesOfTheProcessReferenceAsEvents) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    PVOID object = reinterpret_cast<PVOID>(1);
    EXPECT_EQ(ObReferenceObjectByHandle(mutex, 0, *ExEventObjectType, UserMode, &object, nullptr),
              STATUS_OBJECT_TYPE_MISMATCH);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(ObReferenceObjectByHandle(reinterpret_cast<HANDLE>(0x7FF0), 0, *ExEventObjectType,
                                        UserMode, &object, nullptr),
              STATUS_INVALID_HANDLE);
    // Without a type any object can be held.
    ASSERT_EQ(ObReferenceObjectByHandle(mutex, 0, nullptr, UserMode, &object, nullptr),
              STATUS_SUCCESS);
    ObDereferenceObject(object);
    CloseHandle(mutex);
}

} // namespace
