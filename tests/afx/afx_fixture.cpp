#include "afx_fixture.h"

#include <deque>

namespace afxtest {
namespace {

TestApp theApp;

const DialogItem kItems[] = {
    {TRACKBAR_CLASSA, "Slider1", kSlider, WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, 0, 10,
     10, 100, 12},
    {WC_STATICA, "", kPreview, WS_VISIBLE | WS_BORDER | WS_GROUP | SS_SUNKEN, 0, 10, 25, 40, 30},
    {WC_EDITA, "", kValueBox, WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 0, 115, 10, 20, 12},
    {WC_BUTTONA, "Radio", kRadio, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 60, 25, 40, 10},
    {WC_STATICA, "Label", kLabel, WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 60, 40, 40, 8},
    {WC_BUTTONA, "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 10, 80, 40,
     14},
    {WC_BUTTONA, "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 55, 80, 40, 14},
    {WC_TABCONTROLA, "Tab1", kTabs, WS_VISIBLE | WS_TABSTOP, 0, 105, 30, 50, 40},
};

const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                               0,
                               0,
                               0,
                               160,
                               100,
                               "Afx test",
                               "MS Shell Dlg",
                               8,
                               kItems,
                               static_cast<UINT>(std::size(kItems))};

std::deque<std::function<void()>>& pending() {
    static std::deque<std::function<void()>> actions;
    return actions;
}

HWND helper() {
    static HWND window = nullptr;
    if (window == nullptr || !IsWindow(window)) {
        WNDCLASSA helperClass{};
        helperClass.lpfnWndProc = +[](HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_APP && !pending().empty()) {
                auto act = std::move(pending().front());
                pending().pop_front();
                act();
                return LRESULT{0};
            }
            return DefWindowProcA(w, message, wParam, lParam);
        };
        helperClass.lpszClassName = "AfxTestHelper";
        RegisterClassA(&helperClass);
        window = CreateWindowExA(0, "AfxTestHelper", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                 nullptr);
    }
    return window;
}

} // namespace

TestApp& app() {
    return theApp;
}

const DialogTemplate& testTemplate() {
    return kTemplate;
}

void AfxTest::SetUp() {
    platform::input::reset();
    app().init = nullptr;
    app().m_pMainWnd = nullptr;
}

void AfxTest::TearDown() {
    pending().clear();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
    app().m_pMainWnd = nullptr;
    platform::input::reset();
}

void AfxTest::pump(CWnd* dialog) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (dialog == nullptr || dialog->m_hWnd == nullptr || !dialog->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

POINT AfxTest::centreOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT point{client.right / 2, client.bottom / 2};
    ClientToScreen(window, &point);
    return point;
}

void whileModal(std::function<void()> act) {
    pending().push_back(std::move(act));
    PostMessageA(helper(), WM_APP, 0, 0);
}

} // namespace afxtest
