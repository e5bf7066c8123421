/*
 * Helpers that inspect media filters and pins through their COM interfaces. They list a filter's
 * pins or a graph's filters, read a pin's direction, category, owning filter and peer, and pick a
 * pin by category or by having no connection. A null object or a failed call gives an empty value
 * instead of an HRESULT, so callers can chain the helpers. pinOfCategory and freePin are built on
 * pinsOf, directionOf, categoryOf and peerOf.
 */
#include "media/pins.h"

namespace platform::media {

std::vector<ComPtr<IPin>> pinsOf(IBaseFilter* filter) {
    std::vector<ComPtr<IPin>> pins;
    ComPtr<IEnumPins> each;
    if (filter == nullptr || FAILED(filter->EnumPins(each.put())) || !each) {
        return pins;
    }
    for (;;) {
        IPin* pin = nullptr;
        ULONG fetched = 0;
        // Pins are fetched one at a time; the loop stops at the first result other than S_OK,
        // including S_FALSE at the end of the list.
        if (each->Next(1, &pin, &fetched) != S_OK || pin == nullptr) {
            break;
        }
        // Next returned the pin with a reference already added; adopt takes that reference over
        // instead of adding another.
        pins.push_back(ComPtr<IPin>::adopt(pin));
    }
    return pins;
}

std::vector<ComPtr<IBaseFilter>> filtersOf(IFilterGraph* graph) {
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> each;
    if (graph == nullptr || FAILED(graph->EnumFilters(each.put())) || !each) {
        return filters;
    }
    for (;;) {
        IBaseFilter* filter = nullptr;
        ULONG fetched = 0;
        if (each->Next(1, &filter, &fetched) != S_OK || filter == nullptr) {
            break;
        }
        filters.push_back(ComPtr<IBaseFilter>::adopt(filter));
    }
    return filters;
}

std::optional<PIN_DIRECTION> directionOf(IPin* pin) {
    PIN_DIRECTION direction = PINDIR_INPUT;
    if (pin == nullptr || FAILED(pin->QueryDirection(&direction))) {
        return std::nullopt;
    }
    return direction;
}

std::optional<GUID> categoryOf(IPin* pin) {
    ComPtr<IKsPropertySet> properties;
    if (pin == nullptr || FAILED(pin->QueryInterface(IID_IKsPropertySet, properties.putVoid()))) {
        return std::nullopt;
    }
    GUID category{};
    DWORD returned = 0;
    if (FAILED(properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category,
                               sizeof category, &returned)) ||
        returned != sizeof category) {
        return std::nullopt;
    }
    return category;
}

ComPtr<IBaseFilter> filterOf(IPin* pin) {
    PIN_INFO info{};
    if (pin == nullptr || FAILED(pin->QueryPinInfo(&info))) {
        return nullptr;
    }
    // QueryPinInfo returns the filter with a reference added, and adopting it releases that
    // reference together with the ComPtr.
    return ComPtr<IBaseFilter>::adopt(info.pFilter);
}

ComPtr<IPin> peerOf(IPin* pin) {
    ComPtr<IPin> peer;
    // A failed ConnectedTo, as for an unconnected pin, gives null, and a null pin gives null too.
    if (pin != nullptr && FAILED(pin->ConnectedTo(peer.put()))) {
        peer.reset();
    }
    return peer;
}

bool sameObject(IUnknown* a, IUnknown* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    ComPtr<IUnknown> ia;
    ComPtr<IUnknown> ib;
    a->QueryInterface(IID_IUnknown, ia.putVoid());
    b->QueryInterface(IID_IUnknown, ib.putVoid());
    // The objects count as the same only when both queries gave one identity pointer; two failed
    // queries do not match.
    return ia && ia == ib;
}

ComPtr<IPin> pinOfCategory(IBaseFilter* filter, const GUID& category) {
    for (auto& pin : pinsOf(filter)) {
        if (directionOf(pin.get()) == PINDIR_OUTPUT && categoryOf(pin.get()) == category) {
            return pin;
        }
    }
    return nullptr;
}

ComPtr<IPin> freePin(IBaseFilter* filter, PIN_DIRECTION direction) {
    for (auto& pin : pinsOf(filter)) {
        if (directionOf(pin.get()) == direction && !peerOf(pin.get())) {
            return pin;
        }
    }
    return nullptr;
}

} // namespace platform::media
