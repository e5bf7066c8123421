// lumiset_layout_probe: where the parts of lumiset's main dialog lie in its window, for the
// e2e tests that click them. Pixels come from dialog units through the template font's base
// units, which depend on the platform's font metrics and the language; rather than repeat that
// arithmetic in the scripts, this builds the dialog from the program's own template on the
// same platform (run it headless) and asks the controls where they are.
//
// Prints, in the language that LANG selects, one line each ("l t r b" relative to the top left
// of the dialog's window, as an X screenshot of it shows them):
//   window <width> <height>
//   control <id> l t r b           every control of the template
//   tab <index> l t r b            the two page tabs, with the program's tab texts
//   thumb <id> <position> l t r b  the brightness slider's thumb at each position 0 to 63
//   channel <id> l t r b           its channel
//   video l t r b                  where the video lies: the preview control's client origin,
//                                  sized as the program sizes the video
//   text <id> <kind> <w> <h>       the extent of a control's text in the control's font, for
//                                  radio buttons, push buttons and labels (kind radio, push,
//                                  label); hidden controls included
#include <cstdio>
#include <cstring>

#include "resource_ids.h"
#include "resources.h"
#include "win/commctrl.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

// The program sizes the preview control and its video window so; see its initialisation.
constexpr int kPreviewWidth = 326;
constexpr int kPreviewHeight = 245;
constexpr int kVideoWidth = 319;
constexpr int kVideoHeight = 240;
constexpr int kSliderMax = 63;

INT_PTR CALLBACK quietProcedure(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

RECT fromClient(HWND dialog, HWND control, RECT part) {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&part), 2);
    return RECT{part.left - frame.left, part.top - frame.top, part.right - frame.left,
                part.bottom - frame.top};
}

void print(const char* what, const RECT& r) {
    std::printf("%s %ld %ld %ld %ld\n", what, static_cast<long>(r.left), static_cast<long>(r.top),
                static_cast<long>(r.right), static_cast<long>(r.bottom));
}

void printControls(HWND dialog) {
    const DialogTemplate& layout =
        platform::resources::userLanguage() == platform::resources::kJapanese
            ? MainDialogTemplateJapanese()
            : MainDialogTemplateEnglish();
    RECT frame{};
    GetWindowRect(dialog, &frame);
    std::printf("window %ld %ld\n", static_cast<long>(frame.right - frame.left),
                static_cast<long>(frame.bottom - frame.top));
    for (UINT i = 0; i < layout.itemCount; ++i) {
        const WORD id = layout.items[i].id;
        HWND control = GetDlgItem(dialog, id);
        RECT r{};
        GetWindowRect(control, &r);
        char name[32];
        std::snprintf(name, sizeof name, "control %u", static_cast<unsigned>(id));
        print(name, RECT{r.left - frame.left, r.top - frame.top, r.right - frame.left,
                         r.bottom - frame.top});
    }
}

void printTexts(HWND dialog) {
    // A context takes its window's font only where it can draw: the dialog is shown meanwhile.
    ShowWindow(dialog, SW_SHOWNA);
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        char className[32] = {};
        GetClassNameA(control, className, sizeof className);
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        const char* kind = nullptr;
        if (std::strcmp(className, WC_STATICA) == 0 && (style & SS_TYPEMASK) <= SS_RIGHT) {
            kind = "label";
        } else if (std::strcmp(className, WC_BUTTONA) == 0) {
            const LONG type = style & BS_TYPEMASK;
            kind = type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON ? "radio"
                   : type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON  ? "push"
                                                                        : nullptr;
        }
        char text[128] = {};
        GetWindowTextA(control, text, sizeof text);
        if (kind == nullptr || text[0] == '\0') {
            continue;
        }
        HDC dc = GetDC(control);
        SIZE extent{};
        GetTextExtentPoint32A(dc, text, -1, &extent);
        ReleaseDC(control, dc);
        std::printf("text %d %s %ld %ld\n", GetDlgCtrlID(control), kind,
                    static_cast<long>(extent.cx), static_cast<long>(extent.cy));
    }
    ShowWindow(dialog, SW_HIDE);
}

void printTabs(HWND dialog) {
    HWND tabs = GetDlgItem(dialog, IDC_TAB);
    for (int page = 0; page < 2; ++page) {
        char text[64] = {};
        LoadStringA(nullptr, page == 0 ? IDS_TAB_IMAGE : IDS_TAB_MODE, text, sizeof text);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        SendMessageA(tabs, TCM_INSERTITEMA, page, reinterpret_cast<LPARAM>(&item));
    }
    for (int page = 0; page < 2; ++page) {
        RECT r{};
        SendMessageA(tabs, TCM_GETITEMRECT, page, reinterpret_cast<LPARAM>(&r));
        char name[16];
        std::snprintf(name, sizeof name, "tab %d", page);
        print(name, fromClient(dialog, tabs, r));
    }
}

void printBrightnessSlider(HWND dialog) {
    HWND slider = GetDlgItem(dialog, IDC_SLIDER_BRIGHTNESS);
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, kSliderMax));
    RECT channel{};
    SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    char name[32];
    std::snprintf(name, sizeof name, "channel %d", IDC_SLIDER_BRIGHTNESS);
    print(name, fromClient(dialog, slider, channel));
    for (int position = 0; position <= kSliderMax; ++position) {
        SendMessageA(slider, TBM_SETPOS, FALSE, position);
        RECT thumb{};
        SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        std::snprintf(name, sizeof name, "thumb %d %d", IDC_SLIDER_BRIGHTNESS, position);
        print(name, fromClient(dialog, slider, thumb));
    }
}

void printVideo(HWND dialog) {
    HWND preview = GetDlgItem(dialog, IDC_PREVIEW);
    SetWindowPos(preview, nullptr, 0, 0, kPreviewWidth, kPreviewHeight, SWP_NOMOVE | SWP_NOZORDER);
    print("video", fromClient(dialog, preview, RECT{0, 0, kVideoWidth, kVideoHeight}));
}

} // namespace

int main() {
    RegisterProgramResources();
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_CAMERA_DIALOG), nullptr,
                                     quietProcedure, 0);
    if (dialog == nullptr) {
        std::fprintf(stderr, "lumiset_layout_probe: the main dialog template did not load\n");
        return 1;
    }
    printControls(dialog);
    printTexts(dialog);
    printTabs(dialog);
    printBrightnessSlider(dialog);
    printVideo(dialog);
    DestroyWindow(dialog);
    return 0;
}
