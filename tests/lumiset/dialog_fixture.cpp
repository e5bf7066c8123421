/*
 * Implements the dialog tests' fixture around one global application object and a hidden helper
 * window that runs queued test actions. whileModal queues an action and posts WM_APP to the
 * helper. Whichever message loop runs next, such as the dialog's DoModal or a message box's,
 * dispatches that message, and the helper runs one queued action per message. Actions must
 * therefore be queued before the loop they belong to starts, and each one must end its loop.
 * Registry helpers write the library path and driver parameters, and TearDown empties the queue,
 * pumps what is left and restores input, platform family and LC_ALL.
 */
#include "dialog_fixture.h"

#include <cstdlib>
#include <deque>

#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/camera_app.h"
#include "shell/registered_messages.h"

namespace dialogtest {
namespace {

// The application object of the test program, started from a file named as the installed
// program's is.
class TestApp : public CCameraApp {
  public:
    // theApp is built at namespace scope, so this set-up with the program's path and an empty
    // second argument runs before any test does.
    TestApp() { setUp("/usr/bin/lumiset", ""); }
};

TestApp theApp;

// A function-local static, so the queue exists on first use whatever order globals are initialised
// in.
std::deque<std::function<void()>>& pending() {
    static std::deque<std::function<void()>> actions;
    return actions;
}

LRESULT CALLBACK helperProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs one action per WM_APP message, first in first out; a WM_APP that finds the queue empty,
    // as after TearDown clears it, falls through to DefWindowProcA.
    if (message == WM_APP && !pending().empty()) {
        // Moved out and popped before it runs, so an action that queues more or opens a nested
        // modal loop sees the queue without itself in it.
        auto act = std::move(pending().front());
        pending().pop_front();
        act();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND helper() {
    static HWND window = nullptr;
    if (window == nullptr || !IsWindow(window)) {
        WNDCLASSA helperClass{};
        helperClass.lpfnWndProc = &helperProcedure;
        helperClass.lpszClassName = "LumisetDialogTestHelper";
        RegisterClassA(&helperClass);
        window = CreateWindowExA(0, "LumisetDialogTestHelper", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    return window;
}

// Opens or creates the key with full access; a failure is only a non-fatal test failure, and the
// key, which starts null, is returned anyway.
HKEY createKey(HKEY root, const char* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

} // namespace

void DialogTest::SetUp() {
    RegisterProgramResources();
    RegisterProgramMessages();
    platform::input::reset();
    theApp.m_pMainWnd = nullptr;
}

void DialogTest::TearDown() {
    // Unrun actions are dropped before pumping so none runs after its test's dialog and locals are
    // gone; their WM_APP messages then reach DefWindowProcA.
    pending().clear();
    pump();
    theApp.m_pMainWnd = nullptr;
    platform::input::reset();
    platform::setPlatformFamily(VER_PLATFORM_WIN32_NT);
    // Only if useLocale ran: the outer optional says a value was saved, the inner one whether
    // LC_ALL was set at all, so an unset variable is unset again.
    if (savedLocale_) {
        if (*savedLocale_) {
            ::setenv("LC_ALL", (*savedLocale_)->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }
}

// ASSERT_TRUE returns from this helper only, so a failed install skips recordLibraryPath while the
// calling test carries on.
void DialogTest::installCamera() {
    ASSERT_TRUE(glimmercam::install());
    recordLibraryPath();
}

void DialogTest::recordLibraryPath() {
    HKEY key =
        createKey(HKEY_LOCAL_MACHINE, "Software\\Orvo Corporation\\Shared Info\\Shared DLLs");
    const std::string path = kTessvidPath;
    // The length counts the terminating null, which REG_SZ data includes.
    EXPECT_EQ(RegSetValueExA(key, "Tessvid.dll", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>(path.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void DialogTest::storeDriverParameter(const char* name, DWORD value) {
    // The 9x or NT key is chosen by the platform family in force at the call; TearDown sets the
    // family back to NT.
    HKEY key =
        createKey(HKEY_LOCAL_MACHINE, platform::platformFamily() == VER_PLATFORM_WIN32_WINDOWS
                                          ? glimmercam::kParametersKey9x
                                          : glimmercam::kParametersKeyNt);
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Deletes the six values from the NT key only, creating the key if absent; each delete's result
// goes unused, so absent values are passed over.
void DialogTest::removeDriverParameters() {
    HKEY key = createKey(HKEY_LOCAL_MACHINE, glimmercam::kParametersKeyNt);
    for (const char* name : {"Brightness", "Contrast", "Hue", "Color", "Sharpness",
                             "MutePictureExposureWhitebalance"}) {
        RegDeleteValueA(key, name);
    }
    RegCloseKey(key);
}

// Making the dialog the main window lets AfxGetMainWnd and pump reach it; actions queued earlier
// run before act, which is how boxes shown during initialisation get answered.
INT_PTR DialogTest::runDialog(CCameraDlg& dialog, std::function<void()> act) {
    theApp.m_pMainWnd = &dialog;
    whileModal(std::move(act));
    const INT_PTR result = dialog.DoModal();
    theApp.m_pMainWnd = nullptr;
    return result;
}

// One post per action keeps messages and actions equal in number, so each dispatched WM_APP runs
// the next action.
void DialogTest::whileModal(std::function<void()> act) {
    pending().push_back(std::move(act));
    PostMessageA(helper(), WM_APP, 0, 0);
}

void DialogTest::answerBox() {
    HWND box = GetActiveWindow();
    const CWnd* main = AfxGetMainWnd();
    // No active window, or the main dialog itself active, counts as no box: a failure is recorded
    // and nothing is sent.
    if (box == nullptr || (main != nullptr && box == main->m_hWnd)) {
        ADD_FAILURE() << "no message box is up";
        return;
    }
    char caption[256] = {};
    char body[512] = {};
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, body, sizeof body);
    boxes.push_back({caption, body});
    // Ended at once, so that the next queued action waits for the next modal loop.
    SendMessageA(box, WM_COMMAND, IDOK, 0);
}

void DialogTest::pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        CWnd* main = AfxGetMainWnd();
        // The main dialog gets first refusal as in a modal loop, so a message its
        // PreTranslateMessage handles is not also dispatched.
        if (main == nullptr || main->m_hWnd == nullptr || !main->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void DialogTest::selectPage(CCameraDlg& dialog, int page) {
    HWND tab = GetDlgItem(dialog.m_hWnd, IDC_TAB);
    SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    // TCM_SETCURSEL does not notify the parent, so the notification is sent by hand; the stack
    // header stays valid because SendMessage returns only once it is handled.
    NMHDR header{tab, static_cast<UINT_PTR>(IDC_TAB), static_cast<UINT>(TCN_SELCHANGE)};
    dialog.SendMessage(WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&header));
}

void DialogTest::useLocale(const char* locale) {
    // Saves only on the first call, so several calls in one test still restore the value from
    // before the first.
    if (!savedLocale_) {
        const char* value = std::getenv("LC_ALL");
        savedLocale_.emplace(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("LC_ALL", locale, 1);
}

// Keeps, in recorded order, the second and third input bytes of each write-register command as
// register and value.
std::vector<RegisterWrite> DialogTest::registerWrites() {
    std::vector<RegisterWrite> writes;
    for (const auto& request : glimmercam::test::requests()) {
        // Only a command request: an event request's window handle may begin with the same byte.
        if (request.code == glimmercam::kIoctlCommand3 && request.input.size() >= 3 &&
            request.input[0] == glimmercam::kCmdWriteRegister) {
            writes.push_back({request.input[1], request.input[2]});
        }
    }
    return writes;
}

void DialogTest::clearRequests() {
    glimmercam::test::clearRequests();
}

std::string DialogTest::text(HWND window) {
    char buffer[512] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

std::string DialogTest::itemText(const CWnd& dialog, int id) {
    return text(GetDlgItem(dialog.m_hWnd, id));
}

bool DialogTest::visible(const CWnd& dialog, int id) {
    return IsWindowVisible(GetDlgItem(dialog.m_hWnd, id)) != FALSE;
}

RECT DialogTest::windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The DWORD is cast to LONG, so a stored 0xFFFFFFFF comes back as -1.
std::optional<LONG> storedPosition(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvo Corporation\\Vistrel", 0, KEY_READ,
                      &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    const LSTATUS status =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_DWORD) {
        return std::nullopt;
    }
    return static_cast<LONG>(value);
}

} // namespace dialogtest
