/*
 * A filter with one video input and two outputs named Capture and Preview. Each sample received on
 * the input goes through SmartTee::deliver to both outputs, Capture first. The outputs accept only
 * the major type, subtype and format type of the input's connection, so the input must be
 * connected first. Each output holds its peer's IMemInputPin from connect until disconnect.
 */
#include "media/smart_tee.h"

namespace platform::media {

HRESULT TeeInputPin::checkMediaType(const AM_MEDIA_TYPE& type) {
    return type.majortype == MEDIATYPE_Video ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT TeeInputPin::receive(IMediaSample& sample) {
    tee_.deliver(sample);
    return S_OK;
}

HRESULT TeeOutputPin::checkMediaType(const AM_MEDIA_TYPE& type) {
    // The outputs carry exactly what comes in.
    if (!input_.isConnected()) {
        return VFW_E_NOT_CONNECTED;
    }
    const AM_MEDIA_TYPE& in = input_.connectionType().get();
    return type.majortype == in.majortype && type.subtype == in.subtype &&
                   type.formattype == in.formattype
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

std::vector<MediaType> TeeOutputPin::proposedTypes() {
    std::vector<MediaType> types;
    if (input_.isConnected()) {
        types.push_back(input_.connectionType());
    }
    return types;
}

void TeeOutputPin::onConnected() {
    // deliver passes samples on only while downstream_ holds the peer's IMemInputPin.
    connected_->QueryInterface(IID_IMemInputPin, downstream_.putVoid());
}

void TeeOutputPin::onDisconnected() {
    downstream_.reset();
}

void TeeOutputPin::deliver(IMediaSample& sample) {
    if (downstream_) {
        // The receiver's result is ignored, and the same sample object goes to both outputs.
        downstream_->Receive(&sample);
    }
}

SmartTee::SmartTee()
    : FilterBase(CLSID_SmartTee), input_(*this, *this), capture_(*this, u"Capture", input_),
      preview_(*this, u"Preview", input_) {}

IPin* SmartTee::pin(std::size_t index) {
    switch (index) {
    case 0:
        return &input_;
    case 1:
        return &capture_;
    // Any index above 1 gives the Preview pin.
    default:
        return &preview_;
    }
}

void SmartTee::deliver(IMediaSample& sample) {
    capture_.deliver(sample);
    preview_.deliver(sample);
}

} // namespace platform::media
