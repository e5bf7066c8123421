// QueryInterface over a list of interfaces for objects that keep their reference count
// elsewhere (pins share their filter's): the same walk ComObject does.
#pragma once

#include <type_traits>

#include "platform/com_interface.h"

namespace platform {

namespace detail {

// Walks from Interface up its bases so the pointer handed out is exactly of the asked type.
template <class Interface, class Asked, class Self>
bool queryUp(Self* self, REFIID iid, void** object) {
    if (InterfaceTraits<Asked>::iid() == iid) {
        *object = static_cast<Asked*>(static_cast<Interface*>(self));
        return true;
    }
    using Base = typename InterfaceTraits<Asked>::Base;
    if constexpr (std::is_void_v<Base>) {
        return false;
    } else {
        return queryUp<Interface, Base>(self, iid, object);
    }
}

} // namespace detail

// Sets object (without a reference) when self has the interface through one of Interfaces;
// IUnknown answers the first of them, the object's identity.
template <class First, class... Rest, class Self>
bool queryInterfaces(Self* self, REFIID iid, void** object) {
    if (iid == IID_IUnknown) {
        *object = static_cast<IUnknown*>(static_cast<First*>(self));
        return true;
    }
    return detail::queryUp<First, First>(self, iid, object) ||
           (detail::queryUp<Rest, Rest>(self, iid, object) || ...);
}

} // namespace platform
