// A window and its class as the window manager keeps them.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "win/user.h"

namespace platform::user {

class MessageQueue;

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    WNDCLASSA info{};
    HICON smallIcon = nullptr;
};

// The fields below the constructor are guarded by the window manager's lock
// (windows().lock()); handle, class, thread and queue are fixed for the window's life.
class Window {
  public:
    Window(std::shared_ptr<const WindowClass> windowClass, std::shared_ptr<MessageQueue> queue,
           DWORD threadId)
        : windowClass_(std::move(windowClass)), queue_(std::move(queue)), threadId_(threadId),
          procedure_(windowClass_->info.lpfnWndProc) {}

    HWND handle() const { return handle_; }
    const WindowClass& windowClass() const { return *windowClass_; }
    DWORD threadId() const { return threadId_; }
    // The queue of the owning thread: posted and sent messages for this window go there.
    const std::shared_ptr<MessageQueue>& queue() const { return queue_; }
    WNDPROC procedure() const { return procedure_.load(std::memory_order_acquire); }
    void setProcedure(WNDPROC procedure) { procedure_.store(procedure, std::memory_order_release); }

    // Calls the window procedure; the caller is on the owning thread and holds no lock.
    LRESULT call(UINT message, WPARAM wParam, LPARAM lParam) {
        return procedure()(handle_, message, wParam, lParam);
    }

    bool isChild() const { return (style & WS_CHILD) != 0; }

    // The tree: the parent (null for a top-level window), the owner of a top-level window,
    // and the children with the top of their Z order first.
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;
    // Place of a top-level window in the Z order shared by every process of the root.
    std::int64_t stamp = 0;

    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0; // a child's control id (the menu argument of CreateWindowExA)
    HINSTANCE instance = nullptr;
    // The window's rectangle in its parent's client coordinates (screen for a top-level one).
    RECT rect{};
    // Where the window goes back to from minimised or maximised.
    RECT normalRect{};
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra; // the class's cbWndExtra bytes
    std::map<std::string, HANDLE> properties;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HMENU systemMenu = nullptr;
    // Of an owner: the owned window that was active last (itself when none was).
    HWND lastActivePopup = nullptr;

    // The update region, kept as the bounding rectangle of everything invalidated, in client
    // coordinates.
    RECT update{};
    bool updatePending = false;
    bool erasePending = false;
    bool internalPaint = false;

    // The close box was pressed and awaits its release.
    bool closeBoxPressed = false;

    // Set once DestroyWindow has begun, so nested destroy requests do nothing.
    std::atomic<bool> destroying{false};

  private:
    friend class WindowTable;
    HWND handle_ = nullptr;
    const std::shared_ptr<const WindowClass> windowClass_;
    const std::shared_ptr<MessageQueue> queue_;
    const DWORD threadId_;
    std::atomic<WNDPROC> procedure_;
};

} // namespace platform::user
