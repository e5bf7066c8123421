/*
 * Finds an object that exposes a given interface by walking outward from a pin or a filter along
 * pin connections. A Search holds the wanted IID, the caller's output slot and a set of visited
 * COM identities. fromPin tests the pin, its peer and the peer's filter, then calls fromFilter on
 * that filter. fromFilter calls fromPin for each of the filter's pins that has the starting
 * direction. The first QueryInterface that succeeds fills the slot and ends the walk.
 */
#include "media/graph_search.h"

#include <set>

#include "media/pins.h"

namespace platform::media {
namespace {

class Search {
  public:
    Search(REFIID iid, void** object) : iid_(iid), object_(object) {}

    // True when found.
    bool fromPin(IPin* pin) {
        // The pin is marked as visited before any test, so a second path that reaches it stops
        // here.
        if (pin == nullptr || !visit(pin)) {
            return false;
        }
        if (found(pin)) {
            return true;
        }
        // The starting pin's direction is carried on, so from an output pin the walk goes on
        // through the next filter's outputs, away from the start.
        const auto direction = directionOf(pin);
        auto peer = peerOf(pin);
        if (!direction || !peer) {
            return false;
        }
        if (found(peer.get())) {
            return true;
        }
        auto filter = filterOf(peer.get());
        if (!filter || !visit(filter.get())) {
            return false;
        }
        return found(filter.get()) || fromFilter(filter.get(), *direction);
    }

    bool fromFilter(IBaseFilter* filter, PIN_DIRECTION direction) {
        for (auto& pin : pinsOf(filter)) {
            if (directionOf(pin.get()) == direction && fromPin(pin.get())) {
                return true;
            }
        }
        return false;
    }

  private:
    // False when the object was seen before: connections never loop, but be safe.
    bool visit(IUnknown* object) {
        ComPtr<IUnknown> identity;
        object->QueryInterface(IID_IUnknown, identity.putVoid());
        // Visits are compared by IUnknown identity, because one object can hand out different
        // interface pointers; insert's second is false for a repeat.
        return seen_.insert(identity.get()).second;
    }

    bool found(IUnknown* object) {
        return SUCCEEDED(object->QueryInterface(iid_, object_)) && *object_ != nullptr;
    }

    REFIID iid_;
    void** object_;
    std::set<IUnknown*> seen_;
};

} // namespace

HRESULT searchFromPin(IPin* pin, REFIID iid, void** object) {
    return Search(iid, object).fromPin(pin) ? S_OK : E_NOINTERFACE;
}

HRESULT searchFromFilter(IBaseFilter* filter, PIN_DIRECTION direction, REFIID iid, void** object) {
    return Search(iid, object).fromFilter(filter, direction) ? S_OK : E_NOINTERFACE;
}

} // namespace platform::media
