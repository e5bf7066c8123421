// Still pictures. While the picture runs, the library's freeze mode holds the capture filter:
// a shutter press captures the still and freezes the picture by itself, and the dialog then
// reads the still out and saves it as a PNG in the user's pictures folder; the release lets
// the picture move again. Ctrl+S does the same for a camera without a button. The user value
// "SaveStills" set to 0 leaves all of this out.
#include <cstdio>
#include <ctime>
#include <functional>
#include <span>

#include "platform/overlay.h"
#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"
#include "shell/still_file.h"
#include "win/gdi.h"
#include "win/registry.h"

namespace {

constexpr WPARAM kShutterPressed = 1;
constexpr WPARAM kShutterReleased = 4;
constexpr UINT_PTR kNoticeTimer = 0x5A1E;
constexpr UINT kNoticeMs = 3000;
constexpr char kSaveStillsValue[] = "SaveStills";
constexpr char kStillsFolder[] = "Vistrel";

std::string loadString(UINT id) {
    char text[512] = {};
    LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
    return text;
}

std::string format(UINT id, const std::string& first, const std::string& second = {}) {
    const std::string pattern = loadString(id);
    const int size = std::snprintf(nullptr, 0, pattern.c_str(), first.c_str(), second.c_str());
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern.c_str(), first.c_str(), second.c_str());
    return text;
}

// Lets a frozen picture move again when its still could not be kept: a picture that stays
// frozen until the button comes up would look as if it had been saved.
void unfreezePicture() {
    HDC screen = GetDC(nullptr);
    const DWORD code = platform::kOverlayUnfreeze;
    ExtEscape(screen, platform::kOverlayEscape, sizeof code, reinterpret_cast<LPCSTR>(&code), 0,
              nullptr);
    ReleaseDC(nullptr, screen);
}

} // namespace

BOOL CCameraDlg::ReadSaveStillsSwitch() {
    const std::string keyPath = loadString(IDS_PROGRAM_KEY);
    DWORD value = 1;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD read = 0;
        DWORD size = sizeof read;
        if (RegQueryValueExA(key, kSaveStillsValue, nullptr, &type, reinterpret_cast<LPBYTE>(&read),
                             &size) == ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof read) {
            value = read;
        }
        RegCloseKey(key);
    }
    return value != 0 ? TRUE : FALSE;
}

void CCameraDlg::StartStills() {
    if (!m_saveStills || m_preview.m_captureFilter == nullptr) {
        return;
    }
    m_freezeOn = m_stills.SetFreeze(m_preview.m_captureFilter, true) ? TRUE : FALSE;
}

// Before the filter goes: the library's worker would otherwise capture through a released
// interface at the next press.
void CCameraDlg::StopStills() {
    if (m_freezeOn) {
        m_stills.SetFreeze(nullptr, false);
        m_freezeOn = FALSE;
    }
    // Without freeze mode the release would not let the picture go: a rebuilt preview would
    // start frozen.
    if (m_shutterDown) {
        unfreezePicture();
        m_shutterDown = FALSE;
    }
}

void CCameraDlg::OnCameraEvent(WPARAM code) {
    if (code == kShutterReleased) {
        m_shutterDown = FALSE;
    }
    if (code == kShutterPressed && m_freezeOn) {
        m_shutterDown = TRUE;
        if (!SaveStill(unfreezePicture)) {
            m_shutterDown = FALSE;
        }
    }
}

// Press and release in one: the stream is held while the still is taken and saved, so the
// picture shows the moment kept.
void CCameraDlg::TakeStillNow() {
    if (!m_freezeOn) {
        return;
    }
    IUnknown* filter = m_preview.m_captureFilter;
    m_stills.HoldVideo(filter, true);
    m_stills.Capture(filter);
    SaveStill([this, filter] { m_stills.HoldVideo(filter, false); });
    m_stills.HoldVideo(filter, false);
}

bool CCameraDlg::SaveStill(const std::function<void()>& letGo) {
    const std::filesystem::path folder = PicturesFolder() / kStillsFolder;
    const auto bytes = m_stills.ReadStill(m_preview.m_captureFilter);
    const auto picture =
        bytes ? DecodeStillBitmap(std::span<const std::uint8_t>(*bytes)) : std::nullopt;
    std::string problem;
    StillSaveResult result;
    if (!picture) {
        problem = loadString(IDS_STILL_NOT_READY);
    } else if (result = SaveStillPng(folder, *picture, std::time(nullptr)); !result.saved()) {
        problem = result.error;
    }
    if (!problem.empty()) {
        // The picture moves again while the user reads why nothing was kept.
        letGo();
        AfxMessageBox(format(IDS_STILL_NOT_SAVED, folder.string(), problem).c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (m_turnix.IsOpen()) {
        m_turnix.ShowNotice(format(IDS_STILL_SAVED, result.file.filename().string()));
        ::SetTimer(m_hWnd, kNoticeTimer, kNoticeMs, nullptr);
    }
    return true;
}

void CCameraDlg::OnTimer(UINT_PTR id) {
    if (id != kNoticeTimer) {
        CDialog::OnTimer(id);
        return;
    }
    ::KillTimer(m_hWnd, kNoticeTimer);
    // Back to the list, with the wheel's item where it was.
    m_turnix.SelectItem(static_cast<DWORD>(m_turnixItem));
}

BOOL CCameraDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == 'S' && GetKeyState(VK_CONTROL) < 0 &&
        m_freezeOn) {
        TakeStillNow();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
