// Takes out of the graph every filter downstream of a filter, farthest first. Only connections
// whose far end is an input pin are followed, so the walk never goes upstream and the filter it
// starts from stays in the graph.
#include "preview/preview_graph.h"

void CPreviewGraph::RemoveDownstream(IBaseFilter* filter) {
    IEnumPins* pins = nullptr;
    const HRESULT listed = filter->EnumPins(&pins);
    if (pins == nullptr) {
        return;
    }
    pins->Reset();
    if (listed == S_OK) {
        for (;;) {
            IPin* pin = nullptr;
            ULONG fetched = 0;
            if (pins->Next(1, &pin, &fetched) != S_OK) {
                break;
            }
            if (pin == nullptr) {
                continue;
            }
            IPin* connected = nullptr;
            pin->ConnectedTo(&connected);
            if (connected == nullptr) {
                pin->Release();
                continue;
            }
            PIN_INFO info{};
            const HRESULT queried = connected->QueryPinInfo(&info);
            if (queried == S_OK && info.dir == PINDIR_INPUT && m_graph != nullptr) {
                RemoveDownstream(info.pFilter);
                m_graph->Disconnect(connected);
                m_graph->Disconnect(pin);
                m_graph->RemoveFilter(info.pFilter);
            }
            if (info.pFilter != nullptr) {
                info.pFilter->Release();
            }
            connected->Release();
            pin->Release();
            // The rest of the pins are left for the graph's release to take away.
            if (queried != S_OK) {
                break;
            }
        }
    }
    pins->Release();
}
