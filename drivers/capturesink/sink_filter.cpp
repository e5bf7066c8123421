#include "sink_filter.h"

namespace capturesink {

HRESULT SinkInputPin::checkMediaType(const AM_MEDIA_TYPE& type) {
    return type.majortype == MEDIATYPE_Video ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT SinkInputPin::receive(IMediaSample& sample) {
    sink_.taken(sample.GetActualDataLength());
    return S_OK;
}

} // namespace capturesink
