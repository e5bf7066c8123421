// Looking for an interface along a graph's connections, as the capture graph builder does.
#pragma once

#include "platform/media/interfaces.h"

namespace platform::media {

// On the pin, on the pin it connects to and that pin's filter, and on through that filter's
// pins further in the same direction; S_OK with a reference in `object` when found.
HRESULT searchFromPin(IPin* pin, REFIID iid, void** object);
// From each pin of the filter of one direction (downstream: its outputs; upstream: its
// inputs), the filter itself not included.
HRESULT searchFromFilter(IBaseFilter* filter, PIN_DIRECTION direction, REFIID iid, void** object);

} // namespace platform::media
