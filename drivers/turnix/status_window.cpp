#include "status_window.h"

#include <cstring>

#include "global_keys.h"
#include "status_layout.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace turnix {
namespace {

constexpr const char* kClassName = "OrvoTurnixStatus";
constexpr const char* kTitle = "Turnix";
// Distance from the screen's right and bottom edges (above where a task bar sits).
constexpr int kRightGap = 12;
constexpr int kBottomGap = 40;
// Holding Shift anywhere in the program shows the button list; the key goes to whichever window
// has the keyboard, so the window looks at it this often.
constexpr UINT_PTR kShiftWatch = 1;
constexpr UINT kShiftWatchPeriod = 100;

// The class keeps the platform's default procedure, which outlives this library; each window
// is switched to the library's procedure once it exists. So a class left registered after the
// library is unloaded never points into unloaded code.
bool registerClass() {
    WNDCLASSA info{};
    info.lpfnWndProc = DefWindowProcA;
    info.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    info.lpszClassName = kClassName;
    return RegisterClassA(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The line that stands for the list's current entry, or LB_ERR.
int currentLine(const std::vector<Line>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].current) {
            return static_cast<int>(i);
        }
    }
    return LB_ERR;
}

bool isStatusWindow(HWND window) {
    char name[32] = {};
    return IsWindow(window) && GetClassNameA(window, name, sizeof name) > 0 &&
           std::strcmp(name, kClassName) == 0;
}

} // namespace

StatusWindow::StatusWindow(HWND window, HWND target)
    : window_(window), target_(target), message_(RegisterWindowMessageA(kTurnixMessageName)) {}

StatusWindow::~StatusWindow() = default;

StatusWindow* StatusWindow::open(HWND target) {
    if (!IsWindow(target) || !registerClass()) {
        return nullptr;
    }
    HWND window =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, kTitle, WS_POPUP | WS_BORDER,
                        0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        return nullptr;
    }
    auto status = std::unique_ptr<StatusWindow>(new StatusWindow(window, target));
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(status.get()));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
    // From here the window owns the object: WM_NCDESTROY deletes it.
    StatusWindow* raw = status.release();
    registerGlobalKeys(window);
    SetTimer(window, kShiftWatch, kShiftWatchPeriod, nullptr);
    raw->reset();
    return raw;
}

StatusWindow* StatusWindow::find(DWORD connection) {
    HWND window = static_cast<HWND>(LongToHandle(static_cast<LONG>(connection)));
    if (connection == 0 || !isStatusWindow(window) ||
        GetWindowLongPtrA(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&procedure) ||
        GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
        return nullptr;
    }
    return reinterpret_cast<StatusWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void StatusWindow::refresh() {
    const StatusLayout layout = layOut(window_, model_);
    RECT frame{0, 0, layout.width, layout.height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = GetSystemMetrics(SM_CXSCREEN) - width - kRightGap;
    const int y = GetSystemMetrics(SM_CYSCREEN) - height - kBottomGap;
    SetWindowPos(window_, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
    tellChanges();
}

void StatusWindow::tellChanges() {
    const auto lines = model_.lines();
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const Line& line : lines) {
        texts.push_back(line.text);
    }
    const int current = currentLine(lines);
    if (texts != toldTexts_) {
        toldTexts_ = std::move(texts);
        NotifyWinEvent(EVENT_OBJECT_REORDER, window_, OBJID_CLIENT, CHILDID_SELF);
    }
    if (current != toldCurrent_) {
        toldCurrent_ = current;
        NotifyWinEvent(EVENT_OBJECT_SELECTION, window_, OBJID_CLIENT, current + 1);
    }
}

// The window draws its lines itself and reads them out as a list box would, so that assistive
// tools see the lines as a list's items with the current entry selected.
LRESULT StatusWindow::answerListMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    const auto lines = model_.lines();
    switch (message) {
    case LB_GETCOUNT:
        return static_cast<LRESULT>(lines.size());
    case LB_GETCURSEL:
        return currentLine(lines);
    case LB_GETTEXTLEN:
        return wParam < lines.size() ? static_cast<LRESULT>(lines[wParam].text.size()) : LB_ERR;
    case LB_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (wParam >= lines.size() || buffer == nullptr) {
            return LB_ERR;
        }
        const std::string& text = lines[wParam].text;
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    default:
        return LB_ERR;
    }
}

void StatusWindow::reset() {
    model_.moveToLaunchState();
    wheelRest_ = 0;
    hidden_ = false;
    refresh();
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void StatusWindow::close() {
    DestroyWindow(window_);
}

void StatusWindow::send(const std::vector<Code>& codes) {
    for (const Code& code : codes) {
        PostMessageA(target_, message_, code.code, static_cast<LPARAM>(code.data));
    }
}

void StatusWindow::setShifted(bool shifted) {
    if (model_.setShifted(shifted)) {
        refresh();
    }
}

void StatusWindow::setHidden(bool hidden) {
    if (hidden == hidden_) {
        return;
    }
    hidden_ = hidden;
    if (hidden) {
        const bool wasActive = GetActiveWindow() == window_;
        ShowWindow(window_, SW_HIDE);
        // The person worked the wheel here; hand the keyboard back to the program.
        if (wasActive && IsWindow(target_)) {
            SetActiveWindow(GetAncestor(target_, GA_ROOT));
        }
    } else {
        refresh();
        ShowWindow(window_, SW_SHOWNOACTIVATE);
    }
}

// Wheel turns come in WHEEL_DELTA steps or finer; the rest waits for the next turn.
void StatusWindow::wheel(int delta, bool shifted) {
    setShifted(shifted);
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    const auto codes = model_.turn(notches);
    if (!codes.empty()) {
        refresh();
    }
    send(codes);
}

void StatusWindow::click(POINT point, bool shifted) {
    const bool switched = model_.setShifted(shifted);
    const StatusLayout layout = layOut(window_, model_);
    // A click that changed the list shown presses the wheel: the person could not aim at a
    // line of a list that was not there.
    const auto line = switched ? std::nullopt : lineAt(layout, model_, point);
    send(line ? model_.choose(*line) : model_.press());
    refresh();
}

bool StatusWindow::key(UINT virtualKey, bool down) {
    if (virtualKey == VK_SHIFT || virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) {
        setShifted(down);
        return true;
    }
    if (!down) {
        return false;
    }
    switch (virtualKey) {
    case VK_UP:
        wheel(WHEEL_DELTA, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_DOWN:
        wheel(-WHEEL_DELTA, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_RETURN:
    case VK_SPACE:
        setShifted(GetKeyState(VK_SHIFT) < 0);
        send(model_.press());
        return true;
    case VK_ESCAPE:
        setHidden(true);
        return true;
    default:
        return false;
    }
}

void StatusWindow::hotKey(int id) {
    const GlobalKey action = globalKeyOf(id);
    switch (action.action) {
    case GlobalKey::Action::Up:
        wheel(WHEEL_DELTA, action.shifted);
        break;
    case GlobalKey::Action::Down:
        wheel(-WHEEL_DELTA, action.shifted);
        break;
    case GlobalKey::Action::Press:
        setShifted(action.shifted);
        send(model_.press());
        break;
    case GlobalKey::Action::ShowHide:
        setHidden(!hidden_);
        break;
    case GlobalKey::Action::None:
        return;
    }
    // A global key holds the shifted state only for itself: the Shift key's release goes
    // to another window.
    if (action.shifted) {
        setShifted(false);
    }
}

LRESULT CALLBACK StatusWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* status = reinterpret_cast<StatusWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (status == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        unregisterGlobalKeys(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        std::unique_ptr<StatusWindow> owned(status);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return status->handle(message, wParam, lParam);
}

LRESULT StatusWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        if (dc != nullptr) {
            paintStatus(dc, layOut(window_, model_), model_);
        }
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_MOUSEWHEEL:
        wheel(GET_WHEEL_DELTA_WPARAM(wParam), (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        setShifted((wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDOWN:
        click(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (key(static_cast<UINT>(wParam), message == WM_KEYDOWN)) {
            return 0;
        }
        break;
    case WM_HOTKEY:
        hotKey(static_cast<int>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kShiftWatch) {
            // Only a change of the key counts, so that a wheel turn or a global key that set
            // the list itself keeps it.
            const bool down = GetAsyncKeyState(VK_SHIFT) < 0;
            if (down != shiftSeen_) {
                shiftSeen_ = down;
                setShifted(down);
            }
            return 0;
        }
        break;
    case LB_GETCOUNT:
    case LB_GETCURSEL:
    case LB_GETTEXTLEN:
    case LB_GETTEXT:
        return answerListMessage(message, wParam, lParam);
    case WM_CLOSE:
        // The desktop's close asks to hide: the connection belongs to the program.
        setHidden(true);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

} // namespace turnix
