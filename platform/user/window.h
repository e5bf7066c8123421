// A window and its class as the window manager keeps them.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "win/user.h"

namespace platform::user {

class MessageQueue;

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    WNDCLASSA info{};
};

class Window {
  public:
    Window(std::shared_ptr<const WindowClass> windowClass, std::shared_ptr<MessageQueue> queue,
           HWND parent, DWORD threadId)
        : windowClass_(std::move(windowClass)), queue_(std::move(queue)), parent_(parent),
          threadId_(threadId), procedure_(windowClass_->info.lpfnWndProc) {}

    HWND handle() const { return handle_; }
    const WindowClass& windowClass() const { return *windowClass_; }
    HWND parent() const { return parent_; }
    DWORD threadId() const { return threadId_; }
    // The queue of the owning thread: posted and sent messages for this window go there.
    const std::shared_ptr<MessageQueue>& queue() const { return queue_; }
    WNDPROC procedure() const { return procedure_.load(std::memory_order_acquire); }
    void setProcedure(WNDPROC procedure) { procedure_.store(procedure, std::memory_order_release); }

    // Calls the window procedure; the caller is on the owning thread.
    LRESULT call(UINT message, WPARAM wParam, LPARAM lParam) {
        return procedure()(handle_, message, wParam, lParam);
    }

    // Creation data, fixed once the window exists.
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    RECT rect{};
    // Set once DestroyWindow has begun, so nested destroy requests do nothing.
    std::atomic<bool> destroying{false};

  private:
    friend class WindowTable;
    HWND handle_ = nullptr;
    const std::shared_ptr<const WindowClass> windowClass_;
    const std::shared_ptr<MessageQueue> queue_;
    const HWND parent_;
    const DWORD threadId_;
    std::atomic<WNDPROC> procedure_;
};

} // namespace platform::user
