// A modal dialog from a template with every kind of control the product uses, for the e2e
// tests: it opens on whatever display the platform chose, in English or Japanese after LANG.
//
// What it reports, one line each, to the file named by VISTREL_DEMO_LOG (and to stdout):
//   ready <window handle in hex>       the dialog is shown and painted
//   channel|thumb|preview|closebox <id> <left> <top> <right> <bottom>
//                                      where a part lies in the window's image
//   customdraw <control id> <count>    a trackbar's NM_CUSTOMDRAW prepaint
//   position <control id> <pos>        a trackbar moved (WM_HSCROLL)
//   focus <control id>                 the keyboard focus moved (EN_SETFOCUS / BN_SETFOCUS)
//   saved <path>                       VISTREL_DEMO_SAVE: the window saved as PNG
//   rect <left> <top> <right> <bottom> the dialog's window rectangle on the screen, when it is
//                                      ready and when it is destroyed
//   move <x> <y>                       WM_MOVE: the client area's new origin on the screen
//   end <result>                       the dialog ended (IDOK 1, IDCANCEL 2)
//   companion key <virtual key>        VISTREL_DEMO_COMPANION=1: a second top-level window
//                                      ("Demo companion") took a key
// VISTREL_DEMO_QUIT=1 ends the dialog once it has been saved. The dialog carries an icon.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

#include "platform/resources.h"
#include "platform/screenshot.h"
#include "win/commctrl.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

enum : WORD {
    kBrightness = 1001,
    kBrightnessValue,
    kContrast,
    kContrastValue,
    kNormal,
    kMirror,
    kColour,
    kMono,
    kSepia,
    kPreview,
    kStatus,
    kApply,
    kTabs,
    kBrightnessLabel,
    kContrastLabel,
    kStatusLabel,
};

constexpr UINT_PTR kSaveTimer = 1;
constexpr UINT kIcon = 100;

struct Texts {
    const char* title;
    const char* face;
    const char* brightness;
    const char* contrast;
    const char* normal;
    const char* mirror;
    const char* colour;
    const char* mono;
    const char* sepia;
    const char* status;
    const char* ok;
    const char* cancel;
    const char* apply;
    const char* picture;
    const char* options;
};

// Faces as the product's templates name them; the platform maps them to installed fonts.
constexpr Texts kEnglish{"Demo dialog", "??????", "Brightness", "Contrast", "Normal",
                         "Mirror",      "Colour", "Mono",       "Sepia",    "Status",
                         "OK",          "Cancel", "Apply",      "Picture",  "Options"};
constexpr Texts kJapanese{"デモ ダイアログ",
                          "ＭＳ Ｐゴシック",
                          "明るさ",
                          "コントラスト",
                          "標準",
                          "反転",
                          "カラー",
                          "白黒",
                          "セピア",
                          "状態",
                          "OK",
                          "キャンセル",
                          "適用",
                          "画質",
                          "設定"};

const Texts& texts() {
    return platform::resources::userLanguage() == platform::resources::kJapanese ? kJapanese
                                                                                 : kEnglish;
}

constexpr DWORD kTrackbar = WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_AUTOTICKS;
constexpr DWORD kValue = WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;

std::map<WORD, int> customDraws;
HBRUSH previewBrush = nullptr;
FILE* logFile = nullptr;

void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (logFile != nullptr) {
        std::fprintf(logFile, "%s\n", line.c_str());
        std::fflush(logFile);
    }
}

void showPosition(HWND dialog, WORD trackbar, WORD valueBox) {
    const auto position = SendDlgItemMessageA(dialog, trackbar, TBM_GETPOS, 0, 0);
    SetDlgItemTextA(dialog, valueBox, std::to_string(position).c_str());
}

// Where a control's part lies in the top-level window's image (0,0 = the frame's top left),
// which is where a test clicks on the X window.
void reportPart(HWND dialog, const char* name, WORD id, RECT part) {
    HWND control = GetDlgItem(dialog, id);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&part), 2);
    OffsetRect(&part, -frame.left, -frame.top);
    report(std::string(name) + " " + std::to_string(id) + " " + std::to_string(part.left) + " " +
           std::to_string(part.top) + " " + std::to_string(part.right) + " " +
           std::to_string(part.bottom));
}

// The close box as the platform's frame hit-tests it, in the same coordinates.
void reportCloseBox(HWND dialog) {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    RECT box{frame.right, frame.bottom, frame.left, frame.top};
    for (LONG y = frame.top; y < std::min(frame.bottom, frame.top + 48); ++y) {
        for (LONG x = std::max(frame.left, frame.right - 64); x < frame.right; ++x) {
            if (SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        }
    }
    if (box.left < box.right) {
        OffsetRect(&box, -frame.left, -frame.top);
        report("closebox 0 " + std::to_string(box.left) + " " + std::to_string(box.top) + " " +
               std::to_string(box.right) + " " + std::to_string(box.bottom));
    }
}

void reportGeometry(HWND dialog) {
    reportCloseBox(dialog);
    for (WORD id : {kBrightness, kContrast}) {
        RECT channel{};
        RECT thumb{};
        SendDlgItemMessageA(dialog, id, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        SendDlgItemMessageA(dialog, id, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        reportPart(dialog, "channel", id, channel);
        reportPart(dialog, "thumb", id, thumb);
    }
    RECT preview{};
    GetClientRect(GetDlgItem(dialog, kPreview), &preview);
    reportPart(dialog, "preview", kPreview, preview);
}

// A 16 x 16 icon: a blue square with a white centre.
void registerIcon() {
    static std::uint32_t pixels[16 * 16];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool centre = x >= 5 && x < 11 && y >= 5 && y < 11;
            pixels[y * 16 + x] = centre ? 0xFFFFFFFF : 0xFF2060A0;
        }
    }
    static const platform::resources::IconImage images[] = {{16, 16, pixels}};
    platform::resources::registerIcon(nullptr, kIcon, images);
}

LRESULT CALLBACK companionProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        report("companion key " + std::to_string(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Another top-level window beside the modal dialog, to see the keyboard follow the X focus.
HWND createCompanion() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &companionProcedure;
    windowClass.lpszClassName = "DemoCompanion";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "DemoCompanion", "Demo companion",
                           WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 240, 120, nullptr,
                           nullptr, nullptr, nullptr);
}

void initialise(HWND dialog) {
    const Texts& t = texts();
    SendMessageA(dialog, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadIconA(nullptr, MAKEINTRESOURCEA(kIcon))));
    for (WORD trackbar : {kBrightness, kContrast}) {
        SendDlgItemMessageA(dialog, trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 20));
        SendDlgItemMessageA(dialog, trackbar, TBM_SETPAGESIZE, 0, 5);
        SendDlgItemMessageA(dialog, trackbar, TBM_SETPOS, TRUE, 5);
    }
    showPosition(dialog, kBrightness, kBrightnessValue);
    showPosition(dialog, kContrast, kContrastValue);
    CheckRadioButton(dialog, kNormal, kMirror, kNormal);
    CheckRadioButton(dialog, kColour, kSepia, kColour);
    for (const char* name : {t.picture, t.options}) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(name);
        SendDlgItemMessageA(dialog, kTabs, TCM_INSERTITEMA,
                            SendDlgItemMessageA(dialog, kTabs, TCM_GETITEMCOUNT, 0, 0),
                            reinterpret_cast<LPARAM>(&item));
    }
    SetDlgItemTextA(dialog, kStatus, "-");
    if (std::getenv("VISTREL_DEMO_SAVE") != nullptr) {
        SetTimer(dialog, kSaveTimer, 200, nullptr);
    }
}

void saveAndMaybeQuit(HWND dialog) {
    KillTimer(dialog, kSaveTimer);
    UpdateWindow(dialog);
    const char* path = std::getenv("VISTREL_DEMO_SAVE");
    if (path != nullptr && platform::saveWindowPng(dialog, path)) {
        report(std::string("saved ") + path);
    }
    const char* quit = std::getenv("VISTREL_DEMO_QUIT");
    if (quit != nullptr && std::string(quit) == "1") {
        EndDialog(dialog, IDCANCEL);
    }
}

INT_PTR notify(HWND dialog, const NMHDR& header) {
    if (header.code != NM_CUSTOMDRAW) {
        return FALSE;
    }
    const auto id = static_cast<WORD>(header.idFrom);
    const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
    if (draw.dwDrawStage == CDDS_PREPAINT) {
        const int count = ++customDraws[id];
        report("customdraw " + std::to_string(id) + " " + std::to_string(count));
    }
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, CDRF_DODEFAULT);
    return TRUE;
}

void reportRect(HWND dialog) {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    report("rect " + std::to_string(frame.left) + " " + std::to_string(frame.top) + " " +
           std::to_string(frame.right) + " " + std::to_string(frame.bottom));
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOVE:
        report("move " + std::to_string(GET_X_LPARAM(lParam)) + " " +
               std::to_string(GET_Y_LPARAM(lParam)));
        return FALSE;
    case WM_DESTROY:
        reportRect(dialog);
        return FALSE;
    case WM_INITDIALOG: {
        initialise(dialog);
        PostMessageA(dialog, WM_APP, 0, 0);
        return TRUE;
    }
    case WM_APP: {
        UpdateWindow(dialog);
        reportGeometry(dialog);
        reportRect(dialog);
        char line[48];
        std::snprintf(line, sizeof line, "ready %lx",
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(dialog)));
        report(line);
        return TRUE;
    }
    case WM_TIMER:
        if (wParam == kSaveTimer) {
            saveAndMaybeQuit(dialog);
        }
        return TRUE;
    case WM_NOTIFY:
        return notify(dialog, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_HSCROLL: {
        const auto id = static_cast<WORD>(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (id == kBrightness || id == kContrast) {
            showPosition(dialog, id, id == kBrightness ? kBrightnessValue : kContrastValue);
            const auto position = SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0);
            report("position " + std::to_string(id) + " " + std::to_string(position));
        }
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kPreview) {
            return reinterpret_cast<INT_PTR>(previewBrush);
        }
        return FALSE;
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (code == EN_SETFOCUS || code == BN_SETFOCUS) {
            report("focus " + std::to_string(id));
        }
        if (code == BN_CLICKED && (id == IDOK || id == IDCANCEL)) {
            EndDialog(dialog, id);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

int main() {
    if (const char* path = std::getenv("VISTREL_DEMO_LOG")) {
        logFile = std::fopen(path, "w");
    }
    const Texts& t = texts();
    const DialogItem items[] = {
        {WC_STATICA, t.brightness, kBrightnessLabel, kLabel, 0, 10, 40, 50, 8},
        {TRACKBAR_CLASSA, "", kBrightness, kTrackbar, 0, 62, 34, 150, 20},
        {WC_EDITA, "", kBrightnessValue, kValue, 0, 218, 40, 24, 10},
        {WC_STATICA, t.contrast, kContrastLabel, kLabel, 0, 10, 64, 50, 8},
        {TRACKBAR_CLASSA, "", kContrast, kTrackbar, 0, 62, 58, 150, 20},
        {WC_EDITA, "", kContrastValue, kValue, 0, 218, 64, 24, 10},
        {WC_BUTTONA, t.normal, kNormal, WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0,
         10, 86, 50, 10},
        {WC_BUTTONA, t.mirror, kMirror, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 62, 86, 50, 10},
        {WC_BUTTONA, t.colour, kColour, WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0,
         10, 100, 50, 10},
        {WC_BUTTONA, t.mono, kMono, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 62, 100, 50, 10},
        {WC_BUTTONA, t.sepia, kSepia, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 114, 100, 50, 10},
        {WC_STATICA, "", kPreview, WS_VISIBLE | WS_GROUP | SS_SUNKEN, 0, 180, 84, 93, 52},
        {WC_STATICA, t.status, kStatusLabel, kLabel, 0, 10, 122, 40, 8},
        {WC_EDITA, "", kStatus, kValue, 0, 52, 122, 120, 10},
        {WC_BUTTONA, t.ok, IDOK, WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 106, 148,
         50, 14},
        {WC_BUTTONA, t.cancel, IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 160, 148, 50,
         14},
        {WC_BUTTONA, t.apply, kApply, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 214, 148, 59, 14},
        {WC_TABCONTROLA, "", kTabs, WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, 7, 7, 266, 22},
    };
    const DialogTemplate dialogTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                            DS_SETFONT | DS_CENTER | WS_VISIBLE,
                                        0,
                                        0,
                                        0,
                                        280,
                                        170,
                                        t.title,
                                        t.face,
                                        9,
                                        items,
                                        static_cast<UINT>(std::size(items))};
    previewBrush = CreateSolidBrush(RGB(0x20, 0x60, 0xA0));
    registerIcon();
    const char* companionWanted = std::getenv("VISTREL_DEMO_COMPANION");
    HWND companion = companionWanted != nullptr && std::string(companionWanted) == "1"
                         ? createCompanion()
                         : nullptr;
    const INT_PTR result =
        DialogBoxIndirectParamA(nullptr, &dialogTemplate, nullptr, &procedure, 0);
    DeleteObject(previewBrush);
    if (companion != nullptr) {
        DestroyWindow(companion);
    }
    report("end " + std::to_string(result));
    if (logFile != nullptr) {
        std::fclose(logFile);
    }
    return result == -1 ? 1 : 0;
}
