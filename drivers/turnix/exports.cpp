// The seven entry points. Each finds the connection's status window on the caller's thread and
// answers 1 when it did what was asked, 0 otherwise (no such connection, a mode it does not
// know, a descriptor it cannot read); a refused call leaves the status window as it was.
#include "descriptors.h"
#include "status_window.h"

using turnix::StatusWindow;

namespace {

// Shows the descriptor in the given mode; false, changing nothing, when it cannot.
bool show(StatusWindow& status, DWORD mode, const void* descriptor) {
    if (mode == kTurnixModeList) {
        auto list = turnix::readList(static_cast<const OtListDescriptor*>(descriptor));
        if (!list) {
            return false;
        }
        status.model().showList(std::move(*list));
    } else if (mode == kTurnixModeHint) {
        auto hint = turnix::readHint(static_cast<const OtHint*>(descriptor));
        if (!hint) {
            return false;
        }
        status.model().showHint(std::move(*hint));
    } else {
        return false;
    }
    status.refresh();
    return true;
}

} // namespace

TURNIX_API DWORD OtOpenTurnix(HWND window, DWORD mode, const void* descriptor) {
    // Refuse a bad first descriptor before any window appears.
    if ((mode == kTurnixModeList &&
         !turnix::readList(static_cast<const OtListDescriptor*>(descriptor))) ||
        (mode == kTurnixModeHint && descriptor == nullptr) ||
        (mode != kTurnixModeList && mode != kTurnixModeHint)) {
        return 0;
    }
    StatusWindow* status = StatusWindow::open(window);
    if (status == nullptr) {
        return 0;
    }
    show(*status, mode, descriptor);
    return status->connection();
}

TURNIX_API DWORD OtCloseTurnix(DWORD connection) {
    StatusWindow* status = StatusWindow::find(connection);
    if (status == nullptr) {
        return 0;
    }
    status->close();
    return 1;
}

TURNIX_API DWORD OtChangeStatusWindow(DWORD connection, DWORD mode, const void* descriptor) {
    StatusWindow* status = StatusWindow::find(connection);
    return status != nullptr && show(*status, mode, descriptor) ? 1 : 0;
}

TURNIX_API DWORD OtChangeStatusWindowOnShift(DWORD connection, DWORD mode, const void* descriptor) {
    StatusWindow* status = StatusWindow::find(connection);
    if (status == nullptr || mode != kTurnixModeList) {
        return 0;
    }
    auto list = turnix::readList(static_cast<const OtListDescriptor*>(descriptor));
    if (!list) {
        return 0;
    }
    status->model().setShiftList(std::move(*list));
    status->refresh();
    return 1;
}

TURNIX_API DWORD OtChangeListViewDefaultItem(DWORD connection, DWORD item) {
    StatusWindow* status = StatusWindow::find(connection);
    if (status == nullptr || !status->model().setCurrent(item)) {
        return 0;
    }
    status->refresh();
    return 1;
}

TURNIX_API DWORD OtChangeListViewDefaultItemOnShift(DWORD connection, DWORD item) {
    StatusWindow* status = StatusWindow::find(connection);
    if (status == nullptr || !status->model().setShiftCurrent(item)) {
        return 0;
    }
    status->refresh();
    return 1;
}

TURNIX_API DWORD OtMoveToLaunchState(DWORD connection) {
    StatusWindow* status = StatusWindow::find(connection);
    if (status == nullptr) {
        return 0;
    }
    status->reset();
    return 1;
}
