#include "dialog_fixture.h"

#include <algorithm>

namespace dialogtest {
namespace {

constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;

const DialogItem kItems[] = {
    {TRACKBAR_CLASSA, "Slider1", kSlider, WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, 0, 10,
     10, 100, 12},
    {WC_EDITA, "", kValueBox, WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 0, 115, 10, 20, 12},
    {WC_EDITA, "text", kEntry, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 140, 10, 50,
     12},
    {WC_BUTTONA, "One", kFirstRadio, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 10, 30, 40, 10},
    {WC_BUTTONA, "Two", kSecondRadio, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 55, 30, 40, 10},
    {WC_BUTTONA, "Three", kThirdRadio, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 100, 30, 40, 10},
    {WC_STATICA, "Label", kLabel, WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 10, 45, 60, 8},
    {WC_BUTTONA, "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 10, 100, 40,
     14},
    {WC_BUTTONA, "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 55, 100, 40, 14},
    {WC_TABCONTROLA, "Tab1", kTabs, WS_VISIBLE | WS_TABSTOP, 0, 100, 55, 95, 40},
};

const DialogTemplate kTemplate{kDialogStyle,
                               0,
                               0,
                               0,
                               200,
                               120,
                               "Dialog test",
                               "MS Shell Dlg",
                               8,
                               kItems,
                               static_cast<UINT>(std::size(kItems))};

DialogTest* current = nullptr;

bool answersDirectly(UINT message) {
    return message == WM_INITDIALOG ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

bool isTrackbar(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == TRACKBAR_CLASSA;
}

} // namespace

const DialogTemplate& testTemplate() {
    return kTemplate;
}

void DialogTest::SetUp() {
    current = this;
    platform::input::reset();
}

void DialogTest::TearDown() {
    if (dialog != nullptr && IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    dialog = nullptr;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
    platform::input::reset();
    current = nullptr;
}

HWND DialogTest::createDialog(DWORD extraStyle) {
    DialogTemplate dialogTemplate = kTemplate;
    dialogTemplate.style |= extraStyle;
    return createDialog(dialogTemplate);
}

HWND DialogTest::createDialog(const DialogTemplate& dialogTemplate) {
    dialog = CreateDialogIndirectParamA(nullptr, &dialogTemplate, nullptr, &procedure,
                                        reinterpret_cast<LPARAM>(this));
    pump();
    return dialog;
}

INT_PTR DialogTest::runModal(std::function<void(HWND)> whileRunning, HWND owner) {
    whileRunning_ = std::move(whileRunning);
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &kTemplate, owner, &procedure,
                                                   reinterpret_cast<LPARAM>(this));
    whileRunning_ = nullptr;
    return result;
}

void DialogTest::pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (dialog == nullptr || !IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

POINT DialogTest::screenPoint(HWND control, const RECT& clientRect) {
    POINT point{(clientRect.left + clientRect.right) / 2, (clientRect.top + clientRect.bottom) / 2};
    ClientToScreen(control, &point);
    return point;
}

POINT DialogTest::centreOf(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    return screenPoint(control, client);
}

void DialogTest::click(HWND control) {
    const POINT point = centreOf(control);
    platform::input::click(point.x, point.y);
    pump();
}

std::vector<Event> DialogTest::events(UINT message) const {
    std::vector<Event> found;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(found),
                 [&](const Event& event) { return event.message == message; });
    return found;
}

std::vector<Event> DialogTest::notifications(UINT code) const {
    std::vector<Event> found;
    for (const auto& event : events(WM_NOTIFY)) {
        if (event.code == code) {
            found.push_back(event);
        }
    }
    return found;
}

std::vector<Event> DialogTest::commands(UINT id, UINT code) const {
    std::vector<Event> found;
    for (const auto& event : events(WM_COMMAND)) {
        if (event.id == id && event.code == code) {
            found.push_back(event);
        }
    }
    return found;
}

INT_PTR CALLBACK DialogTest::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return current != nullptr ? current->handle(window, message, wParam, lParam) : FALSE;
}

void DialogTest::record(UINT message, WPARAM wParam, LPARAM lParam) {
    Event event{message, wParam, lParam};
    switch (message) {
    case WM_COMMAND:
        event.code = HIWORD(wParam);
        event.id = LOWORD(wParam);
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        event.code = header->code;
        event.id = static_cast<UINT>(header->idFrom);
        if (header->code == NM_CUSTOMDRAW) {
            const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
            event.stage = draw->dwDrawStage;
            event.item = draw->dwItemSpec;
        }
        if (isTrackbar(header->hwndFrom)) {
            event.position = static_cast<int>(SendMessageA(header->hwndFrom, TBM_GETPOS, 0, 0));
        }
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        event.code = LOWORD(wParam);
        event.id = static_cast<UINT>(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        event.position =
            static_cast<int>(SendMessageA(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0));
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        event.id = static_cast<UINT>(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        break;
    case WM_INITDIALOG:
        break;
    default:
        return;
    }
    events_.push_back(event);
}

INT_PTR DialogTest::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    record(message, wParam, lParam);
    if (answer) {
        if (const auto result = answer(window, message, wParam, lParam)) {
            SetWindowLongPtrA(window, DWLP_MSGRESULT, *result);
            return answersDirectly(message) ? static_cast<INT_PTR>(*result) : TRUE;
        }
    }
    switch (message) {
    case WM_INITDIALOG:
        dialog = window;
        initFocus = reinterpret_cast<HWND>(wParam);
        initParam = lParam;
        if (whileRunning_) {
            PostMessageA(window, kRunTest, 0, 0);
        }
        return initAnswer;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(window, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
            const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
            SetWindowLongPtrA(window, DWLP_MSGRESULT, customDrawAnswer(draw->dwDrawStage));
            return TRUE;
        }
        return FALSE;
    case kRunTest:
        if (whileRunning_) {
            whileRunning_(window);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace dialogtest
