// The status window of one connection: a small always-on-top window near the screen's lower
// right that shows the program's list or hint, takes the wheel's input (the mouse wheel, clicks
// and keys over it, and the global keys) and posts the codes to the connected window.
#pragma once

#include <memory>

#include "status_model.h"
#include "win/user.h"

namespace turnix {

class StatusWindow {
  public:
    // The status window for `target`, shown; nothing when the window cannot be made. The
    // window owns the object and deletes it when it is destroyed.
    static StatusWindow* open(HWND target);
    // The status window of a connection opened on this thread, or nothing.
    static StatusWindow* find(DWORD connection);

    DWORD connection() const { return HandleToULong(window_); }
    HWND window() const { return window_; }
    StatusModel& model() { return model_; }
    // After the model changed: size, place and draw the window again.
    void refresh();
    // Back to the state of a fresh connection: launch view, shown, no wheel remainder.
    void reset();
    void close();

    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;
    ~StatusWindow();

  private:
    StatusWindow(HWND window, HWND target);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void send(const std::vector<Code>& codes);
    void wheel(int delta, bool shifted);
    void click(POINT point, bool shifted);
    bool key(UINT virtualKey, bool down);
    void hotKey(int id);
    void setShifted(bool shifted);
    void setHidden(bool hidden);
    // Tells assistive tools what changed among the lines since they were last told.
    void tellChanges();
    LRESULT answerListMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND window_;
    HWND target_;
    UINT message_;
    StatusModel model_;
    int wheelRest_ = 0;
    bool hidden_ = false;
    bool shiftSeen_ = false; // the Shift key as the last look at it found it
    std::vector<std::string> toldTexts_;
    int toldCurrent_ = -1;
};

} // namespace turnix
