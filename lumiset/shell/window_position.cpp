// CCameraDlg's remembered place on the screen, one pair of values per layout, in the user's
// key of the program.
#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"
#include "shell/reachable_position.h"
#include "win/registry.h"

namespace {

constexpr DWORD kDefaultLeft = 203;
constexpr DWORD kDefaultTop = 67;

struct PositionNames {
    char key[256] = {};
    char left[64] = {};
    char top[64] = {};
};

// The key and the value names of the layout in use: with the live video or the compact one.
PositionNames positionNames(BOOL cameraAvailable) {
    PositionNames names;
    const HINSTANCE resources = AfxGetResourceHandle();
    LoadStringA(resources, IDS_PROGRAM_KEY, names.key, sizeof names.key);
    LoadStringA(resources,
                cameraAvailable ? IDS_POSITION_WITH_OVERLAY_LEFT : IDS_POSITION_NON_OVERLAY_LEFT,
                names.left, sizeof names.left);
    LoadStringA(resources,
                cameraAvailable ? IDS_POSITION_WITH_OVERLAY_TOP : IDS_POSITION_NON_OVERLAY_TOP,
                names.top, sizeof names.top);
    return names;
}

// A 4-byte value whatever its type; `value` keeps its default when it cannot be read.
void readNumber(HKEY key, const char* name, DWORD& value) {
    DWORD read = 0;
    DWORD size = sizeof read;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(&read), &size) ==
        ERROR_SUCCESS) {
        value = read;
    }
}

void writeNumber(HKEY key, const char* name, LONG value) {
    const auto number = static_cast<DWORD>(value);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

} // namespace

BOOL CCameraDlg::RestoreWindowPosition() {
    const PositionNames names = positionNames(m_cameraAvailable);
    DWORD left = kDefaultLeft;
    DWORD top = kDefaultTop;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, names.key, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        readNumber(key, names.left, left);
        readNumber(key, names.top, top);
        RegCloseKey(key);
    }
    // The stored place is kept while the caption can be reached there; a place off the
    // visible screen would leave the window out of sight and out of reach.
    RECT window{};
    GetWindowRect(&window);
    // The platform's screen is the display's whole root window, which spans every monitor.
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const POINT place =
        ReachablePosition(POINT{static_cast<LONG>(left), static_cast<LONG>(top)},
                          SIZE{window.right - window.left, window.bottom - window.top}, screen,
                          GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    return TRUE;
}

BOOL CCameraDlg::SaveWindowPosition() {
    const PositionNames names = positionNames(m_cameraAvailable);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(&placement);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, names.key, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        char noClass[] = "";
        if (RegCreateKeyExA(HKEY_CURRENT_USER, names.key, 0, noClass, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
            return TRUE;
        }
    }
    writeNumber(key, names.left, placement.rcNormalPosition.left);
    writeNumber(key, names.top, placement.rcNormalPosition.top);
    RegCloseKey(key);
    return TRUE;
}
