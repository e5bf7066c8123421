// What the COM helpers need to know about an interface: its identifier and the interface it
// extends. Declare it once per interface with PLATFORM_COM_INTERFACE, next to the interface.
#pragma once

#include "win/com.h"

namespace platform {

template <class Interface> struct InterfaceTraits;

} // namespace platform

// Used at global scope: PLATFORM_COM_INTERFACE(IKsPropertySet, IUnknown, IID_IKsPropertySet).
#define PLATFORM_COM_INTERFACE(Interface, BaseInterface, interfaceId)                              \
    template <> struct platform::InterfaceTraits<Interface> {                                      \
        using Base = BaseInterface;                                                                \
        static const IID& iid() { return interfaceId; }                                            \
    }

PLATFORM_COM_INTERFACE(IUnknown, void, IID_IUnknown);
PLATFORM_COM_INTERFACE(IKsPropertySet, IUnknown, IID_IKsPropertySet);
