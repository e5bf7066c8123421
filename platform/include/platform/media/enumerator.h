// The enumerators of the framework (pins, filters, monikers): a snapshot of items handed out
// one reference at a time.
#pragma once

#include <memory>
#include <vector>

#include "platform/com_object.h"

namespace platform::media {

template <class IEnum, class Item> class Enumerator final : public ComObject<IEnum> {
  public:
    using Items = std::vector<ComPtr<Item>>;

    explicit Enumerator(Items items) : items_(std::make_shared<const Items>(std::move(items))) {}
    Enumerator(std::shared_ptr<const Items> items, std::size_t position)
        : items_(std::move(items)), position_(position) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Item** out, ULONG* fetched) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (count != 1 && fetched == nullptr) {
            return E_INVALIDARG;
        }
        ULONG delivered = 0;
        while (delivered < count && position_ < items_->size()) {
            ComPtr<Item> item = (*items_)[position_++];
            out[delivered++] = item.detach();
        }
        if (fetched != nullptr) {
            *fetched = delivered;
        }
        return delivered == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const std::size_t left = items_->size() - position_;
        if (count > left) {
            position_ = items_->size();
            return S_FALSE;
        }
        position_ += count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Reset() override {
        position_ = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IEnum** copy) override {
        if (copy == nullptr) {
            return E_POINTER;
        }
        *copy = makeComObject<Enumerator>(items_, position_).detach();
        return S_OK;
    }

  private:
    std::shared_ptr<const Items> items_;
    std::size_t position_ = 0;
};

} // namespace platform::media
