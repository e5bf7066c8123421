// Walking filters and pins: what the graph and the capture graph builder ask of them.
#pragma once

#include <optional>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/media/interfaces.h"

namespace platform::media {

std::vector<ComPtr<IPin>> pinsOf(IBaseFilter* filter);
std::vector<ComPtr<IBaseFilter>> filtersOf(IFilterGraph* graph);
std::optional<PIN_DIRECTION> directionOf(IPin* pin);
// The pin's category (the pin property set), if it has one.
std::optional<GUID> categoryOf(IPin* pin);
ComPtr<IBaseFilter> filterOf(IPin* pin);
ComPtr<IPin> peerOf(IPin* pin);
bool sameObject(IUnknown* a, IUnknown* b);
// The filter's first output pin of the category, connected or not.
ComPtr<IPin> pinOfCategory(IBaseFilter* filter, const GUID& category);
// The filter's first pin of the direction with no connection.
ComPtr<IPin> freePin(IBaseFilter* filter, PIN_DIRECTION direction);

} // namespace platform::media
