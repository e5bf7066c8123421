// An owning pointer to a COM interface: it holds one reference and releases it when it lets go.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/com_interface.h"

namespace platform {

template <class T> class ComPtr {
  public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Shares: takes a reference of its own.
    explicit ComPtr(T* pointer) noexcept : pointer_(pointer) { addRef(); }
    // Takes over a reference the caller already holds (a factory's or a query's result).
    static ComPtr adopt(T* pointer) noexcept {
        ComPtr result;
        result.pointer_ = pointer;
        return result;
    }

    ComPtr(const ComPtr& other) noexcept : pointer_(other.pointer_) { addRef(); }
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& other) noexcept : pointer_(other.get()) {
        addRef();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(ComPtr<U>&& other) noexcept : pointer_(other.detach()) {}

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const noexcept { return pointer_; }
    T* operator->() const noexcept { return pointer_; }
    T& operator*() const noexcept { return *pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

    void reset() noexcept {
        if (T* old = std::exchange(pointer_, nullptr)) {
            old->Release();
        }
    }
    // Hands the reference to the caller.
    [[nodiscard]] T* detach() noexcept { return std::exchange(pointer_, nullptr); }
    // For calls that return an interface through an out parameter.
    T** put() noexcept {
        reset();
        return &pointer_;
    }
    void** putVoid() noexcept { return reinterpret_cast<void**>(put()); }

    // QueryInterface for another interface; null when the object does not have it.
    template <class U> ComPtr<U> as() const noexcept {
        ComPtr<U> result;
        if (pointer_ != nullptr) {
            pointer_->QueryInterface(InterfaceTraits<U>::iid(), result.putVoid());
        }
        return result;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) noexcept {
        return a.pointer_ == b.pointer_;
    }
    friend bool operator==(const ComPtr& a, std::nullptr_t) noexcept {
        return a.pointer_ == nullptr;
    }

  private:
    void addRef() noexcept {
        if (pointer_ != nullptr) {
            pointer_->AddRef();
        }
    }

    T* pointer_ = nullptr;
};

} // namespace platform
