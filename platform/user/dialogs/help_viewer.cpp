// WinHelpA and the help viewer: a resizable top-level window titled "<file> - Help" with Back and
// a button for the file's other language above the text view (control id 1, whose text is the
// file's), or one line saying that the file cannot be opened. Asking again for the same file
// brings its viewer forward with the text read anew. The viewer opens where it last closed.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drive_paths.h"
#include "platform/resources.h"
#include "user/dialogs/help_viewer.h"
#include "user/help/help_placement.h"
#include "user/help/help_view.h"
#include "win/commctrl.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::dialogs {
namespace {

using help::kHelpTextId;

constexpr int kBackId = 2;
constexpr int kLanguageId = 3;
constexpr int kBarHeight = 30;
constexpr int kButtonWidth = 84;
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 520;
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

bool isViewer(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == kHelpViewerClass;
}

// The viewers this thread runs (viewers of other programs are theirs to close).
std::vector<HWND> ownViewers() {
    std::vector<HWND> viewers;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        if (isViewer(window) &&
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

HWND makeChild(HWND viewer, const char* className, const char* text, DWORD style, int id) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, viewer,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

// Back is there while the view has somewhere to go back to; the language button names the
// other language and is there only when the file has one.
void updateButtons(HWND viewer) {
    const HWND view = GetDlgItem(viewer, kHelpTextId);
    EnableWindow(GetDlgItem(viewer, kBackId),
                 SendMessageA(view, help::kHelpCanGoBack, 0, 0) != FALSE);
    char name[64] = {};
    const bool other = SendMessageA(view, help::kHelpOtherLanguageName, sizeof name,
                                    reinterpret_cast<LPARAM>(name)) != FALSE;
    const HWND language = GetDlgItem(viewer, kLanguageId);
    SetWindowTextA(language, name);
    ShowWindow(language, other ? SW_SHOW : SW_HIDE);
}

void arrange(HWND viewer, int width, int height) {
    MoveWindow(GetDlgItem(viewer, kBackId), 6, 4, kButtonWidth, kBarHeight - 8, TRUE);
    MoveWindow(GetDlgItem(viewer, kLanguageId), 12 + kButtonWidth, 4, kButtonWidth, kBarHeight - 8,
               TRUE);
    MoveWindow(GetDlgItem(viewer, kHelpTextId), 0, kBarHeight, width,
               std::max(height - kBarHeight, 0), TRUE);
}

void remember(HWND viewer) {
    RECT rect{};
    if (!IsIconic(viewer) && !IsZoomed(viewer) && GetWindowRect(viewer, &rect)) {
        help::storePlacement(rect);
    }
}

LRESULT viewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* text = static_cast<const std::string*>(create->lpCreateParams);
        const bool japanese = resources::userLanguage() == resources::kJapanese;
        const HWND back =
            makeChild(window, WC_BUTTONA, japanese ? "戻る(&B)" : "&Back", BS_PUSHBUTTON, kBackId);
        const HWND language = makeChild(window, WC_BUTTONA, "", BS_PUSHBUTTON, kLanguageId);
        const HWND view = makeChild(window, help::kHelpTextClass,
                                    text != nullptr ? text->c_str() : "", 0, kHelpTextId);
        if (back == nullptr || language == nullptr || view == nullptr) {
            return -1;
        }
        RECT client{};
        GetClientRect(window, &client);
        arrange(window, client.right, client.bottom);
        updateButtons(window);
        return 0;
    }
    case WM_SIZE:
        arrange(window, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kBackId:
            SendMessageA(GetDlgItem(window, kHelpTextId), help::kHelpGoBack, 0, 0);
            SetFocus(GetDlgItem(window, kHelpTextId));
            return 0;
        case kLanguageId:
            SendMessageA(GetDlgItem(window, kHelpTextId), help::kHelpOtherLanguage, 0, 0);
            SetFocus(GetDlgItem(window, kHelpTextId));
            return 0;
        case kHelpTextId:
            updateButtons(window);
            return 0;
        default:
            return 0;
        }
    case WM_SETFOCUS:
        // The keys are for the text: it scrolls, and Esc closes the viewer.
        SetFocus(GetDlgItem(window, kHelpTextId));
        return 0;
    case WM_MOUSEWHEEL:
        return SendMessageA(GetDlgItem(window, kHelpTextId), message, wParam, lParam);
    case WM_DESTROY:
        remember(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

WNDPROC helpViewerProcedure() {
    return &viewerProc;
}

} // namespace platform::dialogs

namespace platform::help {

PLATFORM_API bool viewerState(HWND viewer, ViewerState& state) {
    if (viewer == nullptr || !dialogs::isViewer(viewer)) {
        return false;
    }
    const HWND view = GetDlgItem(viewer, kHelpTextId);
    if (!viewState(view, state)) {
        return false;
    }
    for (ShownLink& link : state.links) {
        MapWindowPoints(view, viewer, reinterpret_cast<POINT*>(&link.rect), 2);
    }
    return true;
}

} // namespace platform::help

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
    // Every other command opens the file at its contents, in the user's language.
    const std::string text = readHelpText(helpFile);
    const std::string title = titleFor(helpFile);
    if (HWND viewer = viewerTitled(title); viewer != nullptr) {
        SetDlgItemTextA(viewer, kHelpTextId, text.c_str());
        ShowWindow(viewer, IsIconic(viewer) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(viewer);
        return TRUE;
    }
    const auto stored = platform::help::storedPlacement();
    HWND viewer =
        CreateWindowExA(0, kHelpViewerClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        stored ? stored->left : CW_USEDEFAULT, stored ? stored->top : CW_USEDEFAULT,
                        stored ? stored->right - stored->left : kDefaultWidth,
                        stored ? stored->bottom - stored->top : kDefaultHeight, nullptr, nullptr,
                        nullptr, const_cast<std::string*>(&text));
    if (viewer != nullptr) {
        SetForegroundWindow(viewer);
        SetFocus(GetDlgItem(viewer, kHelpTextId));
    }
    return viewer != nullptr ? TRUE : FALSE;
}
