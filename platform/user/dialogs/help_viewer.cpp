// WinHelpA and the help viewer: a plain top-level window titled "<file> - Help" that shows the
// help file's text in a static control (id 1), or one line saying that the file cannot be
// opened. Asking again for the same file brings its viewer forward with the text read anew.
#include <fstream>
#include <string>
#include <vector>

#include "platform/drive_paths.h"
#include "user/dialogs/help_viewer.h"
#include "win/commctrl.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::dialogs {
namespace {

constexpr int kTextId = 1;
constexpr std::size_t kLargestShown = 1 << 20;

std::string readHelpText(const std::string& file) {
    std::ifstream in(hostPath(file), std::ios::binary);
    if (!in) {
        return "Cannot open the help file " + file + ".";
    }
    std::string text(kLargestShown, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    for (char& c : text) {
        if (c == '\0') {
            c = ' ';
        }
    }
    return text;
}

std::string titleFor(const std::string& file) {
    const std::size_t slash = file.find_last_of("\\/");
    return (slash == std::string::npos ? file : file.substr(slash + 1)) + " - Help";
}

// The viewers this thread runs (viewers of other programs are theirs to close).
std::vector<HWND> ownViewers() {
    std::vector<HWND> viewers;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        DWORD process = 0;
        if (std::string(name) == kHelpViewerClass &&
            GetWindowThreadProcessId(window, &process) == GetCurrentThreadId() &&
            process == GetCurrentProcessId()) {
            viewers.push_back(window);
        }
    }
    return viewers;
}

HWND viewerTitled(const std::string& title) {
    for (HWND viewer : ownViewers()) {
        char text[MAX_PATH] = {};
        GetWindowTextA(viewer, text, sizeof text);
        if (title == text) {
            return viewer;
        }
    }
    return nullptr;
}

LRESULT viewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* text = static_cast<const std::string*>(create->lpCreateParams);
        RECT client{};
        GetClientRect(window, &client);
        const HWND view = CreateWindowExA(
            0, WC_STATICA, text != nullptr ? text->c_str() : "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
            0, client.right, client.bottom, window,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTextId)), nullptr, nullptr);
        return view != nullptr ? 0 : -1;
    }
    case WM_SIZE:
        MoveWindow(GetDlgItem(window, kTextId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_CTLCOLORSTATIC:
        // The text reads as a page: window colours, not the dialog face.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

WNDPROC helpViewerProcedure() {
    return &viewerProc;
}

} // namespace platform::dialogs

extern "C" PLATFORM_API BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR) {
    using namespace platform::dialogs;
    if (command == HELP_QUIT) {
        for (HWND viewer : ownViewers()) {
            DestroyWindow(viewer);
        }
        return TRUE;
    }
    if (helpFile == nullptr || *helpFile == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Every other command shows the file from its beginning: the viewer has no topics.
    const std::string text = readHelpText(helpFile);
    const std::string title = titleFor(helpFile);
    if (HWND viewer = viewerTitled(title); viewer != nullptr) {
        SetDlgItemTextA(viewer, kTextId, text.c_str());
        ShowWindow(viewer, IsIconic(viewer) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(viewer);
        return TRUE;
    }
    HWND viewer = CreateWindowExA(
        0, kHelpViewerClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
        CW_USEDEFAULT, 480, 360, nullptr, nullptr, nullptr, const_cast<std::string*>(&text));
    return viewer != nullptr ? TRUE : FALSE;
}
