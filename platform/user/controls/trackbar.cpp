// "msctls_trackbar32": a thumb on a channel, moved by mouse and keys, reporting moves to its
// parent with WM_HSCROLL (WM_VSCROLL when vertical) and asking it about every paint with
// NM_CUSTOMDRAW.
#include "access/changes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_support.h"
#include "user/controls/controls.h"
#include "user/controls/trackbar_model.h"
#include "user/controls/window_states.h"

namespace platform::controls {
namespace {

// Holding the button on the channel keeps paging, first after a pause, then faster.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

struct Trackbar {
    TrackbarModel model;
    bool focused = false;
    enum class Drag { None, Thumb, Channel } drag = Drag::None;
    POINT pressedAt{};
};

bool isVertical(HWND window) {
    return (styleOf(window) & TBS_VERT) != 0;
}

TrackbarLayout layoutOf(HWND window, const Trackbar& trackbar) {
    return layOut(trackbar.model, clientRectOf(window), isVertical(window));
}

void scrollToParent(HWND window, int code, int position) {
    HWND parent = GetParent(window);
    if (parent == nullptr) {
        return;
    }
    const bool carriesPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    SendMessageA(parent, isVertical(window) ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, carriesPosition ? position : 0),
                 reinterpret_cast<LPARAM>(window));
}

// Moves the thumb and tells the parent; nothing happens when the position stays.
void moveTo(HWND window, Trackbar& trackbar, int position, int code) {
    if (!trackbar.model.setPosition(position)) {
        return;
    }
    InvalidateRect(window, nullptr, FALSE);
    access::notify(window, access::Change::Value);
    scrollToParent(window, code, trackbar.model.position());
}

// One page toward the point where the channel was pressed, unless the thumb is already there.
bool pageTowardPress(HWND window, Trackbar& trackbar) {
    const RECT thumb = layoutOf(window, trackbar).thumb;
    if (contains(thumb, trackbar.pressedAt)) {
        return false;
    }
    const bool before =
        isVertical(window) ? trackbar.pressedAt.y < thumb.top : trackbar.pressedAt.x < thumb.left;
    const int page = trackbar.model.pageSize();
    const int position = trackbar.model.position();
    moveTo(window, trackbar, before ? position - page : position + page,
           before ? TB_PAGEUP : TB_PAGEDOWN);
    return true;
}

void endDrag(HWND window, Trackbar& trackbar) {
    const auto drag = trackbar.drag;
    trackbar.drag = Trackbar::Drag::None; // before the capture goes, so that is not a second end
    if (drag == Trackbar::Drag::Channel) {
        KillTimer(window, kRepeatTimer);
    }
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    if (drag == Trackbar::Drag::Thumb) {
        scrollToParent(window, TB_THUMBPOSITION, trackbar.model.position());
    }
    scrollToParent(window, TB_ENDTRACK, 0);
}

void pressAt(HWND window, Trackbar& trackbar, POINT point) {
    if (GetFocus() != window) {
        SetFocus(window);
    }
    trackbar.pressedAt = point;
    SetCapture(window);
    if (contains(layoutOf(window, trackbar).thumb, point)) {
        trackbar.drag = Trackbar::Drag::Thumb;
        return;
    }
    trackbar.drag = Trackbar::Drag::Channel;
    pageTowardPress(window, trackbar);
    SetTimer(window, kRepeatTimer, kFirstRepeatMs, nullptr);
}

// Asks the parent at every paint; its answer decides what is drawn and what else it is asked.
void paint(HWND window, const Trackbar& trackbar) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    const DWORD style = styleOf(window);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    const RECT client = clientRectOf(window);

    NMCUSTOMDRAW draw{};
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = dc;
    draw.rc = client;
    draw.uItemState = (trackbar.focused ? CDIS_FOCUS : 0) | (enabled ? 0 : CDIS_DISABLED);
    const LRESULT answer = notifyParent(window, draw.hdr, NM_CUSTOMDRAW);

    if ((answer & CDRF_SKIPDEFAULT) == 0) {
        const TrackbarLook look{style,
                                enabled,
                                trackbar.focused,
                                trackbar.model.minimum(),
                                trackbar.model.maximum(),
                                trackbar.model.position(),
                                trackbar.model.ticValues()};
        const TrackbarLayout layout = layoutOf(window, trackbar);
        const std::pair<DWORD, RECT> parts[] = {
            {TBCD_CHANNEL, layout.channel}, {TBCD_TICS, layout.tics}, {TBCD_THUMB, layout.thumb}};
        for (const auto& [part, rect] : parts) {
            if ((part == TBCD_TICS && (style & TBS_NOTICKS) != 0) ||
                (part == TBCD_THUMB && (style & TBS_NOTHUMB) != 0)) {
                continue;
            }
            LRESULT itemAnswer = CDRF_DODEFAULT;
            if ((answer & CDRF_NOTIFYITEMDRAW) != 0) {
                draw.dwDrawStage = CDDS_ITEMPREPAINT;
                draw.dwItemSpec = part;
                draw.rc = rect;
                itemAnswer = notifyParent(window, draw.hdr, NM_CUSTOMDRAW);
            }
            if ((itemAnswer & CDRF_SKIPDEFAULT) == 0) {
                drawTrackbarPart(dc, part, rect, look);
            }
            if ((itemAnswer & CDRF_NOTIFYPOSTPAINT) != 0) {
                draw.dwDrawStage = CDDS_ITEMPOSTPAINT;
                notifyParent(window, draw.hdr, NM_CUSTOMDRAW);
            }
        }
        if (trackbar.focused) {
            drawFocusRectangle(dc, client);
        }
    }
    if ((answer & CDRF_NOTIFYPOSTPAINT) != 0) {
        draw.dwDrawStage = CDDS_POSTPAINT;
        draw.dwItemSpec = 0;
        draw.rc = client;
        notifyParent(window, draw.hdr, NM_CUSTOMDRAW);
    }
    EndPaint(window, &ps);
}

void redrawIf(HWND window, WPARAM redraw) {
    if (redraw != 0) {
        InvalidateRect(window, nullptr, FALSE);
    }
}

LRESULT trackbarMessage(HWND window, Trackbar& trackbar, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    TrackbarModel& model = trackbar.model;
    switch (message) {
    case TBM_GETPOS:
        return model.position();
    case TBM_GETRANGEMIN:
        return model.minimum();
    case TBM_GETRANGEMAX:
        return model.maximum();
    case TBM_SETPOS:
        if (model.setPosition(static_cast<int>(lParam))) {
            access::notify(window, access::Change::Value);
        }
        redrawIf(window, wParam);
        return 0;
    case TBM_SETRANGE:
        // Two signed 16-bit halves.
        model.setRange(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        redrawIf(window, wParam);
        return 0;
    case TBM_SETRANGEMIN:
        model.setMinimum(static_cast<int>(lParam));
        redrawIf(window, wParam);
        return 0;
    case TBM_SETRANGEMAX:
        model.setMaximum(static_cast<int>(lParam));
        redrawIf(window, wParam);
        return 0;
    case TBM_SETPAGESIZE:
        return model.setPageSize(static_cast<int>(lParam));
    case TBM_GETPAGESIZE:
        return model.pageSize();
    case TBM_SETLINESIZE:
        return model.setLineSize(static_cast<int>(lParam));
    case TBM_GETLINESIZE:
        return model.lineSize();
    case TBM_SETTICFREQ:
        model.setTicFrequency(static_cast<int>(wParam));
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam); rect != nullptr) {
            const TrackbarLayout layout = layoutOf(window, trackbar);
            *rect = message == TBM_GETTHUMBRECT ? layout.thumb : layout.channel;
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (auto step = model.stepFor(static_cast<UINT>(wParam))) {
            moveTo(window, trackbar, step->position, step->code);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (model.stepFor(static_cast<UINT>(wParam))) {
            scrollToParent(window, TB_ENDTRACK, 0);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        pressAt(window, trackbar, pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (trackbar.drag == Trackbar::Drag::Thumb) {
            moveTo(window, trackbar,
                   positionAt(model, clientRectOf(window), isVertical(window), pointOf(lParam)),
                   TB_THUMBTRACK);
        } else if (trackbar.drag == Trackbar::Drag::Channel) {
            trackbar.pressedAt = pointOf(lParam);
        }
        return 0;
    case WM_LBUTTONUP:
        if (trackbar.drag != Trackbar::Drag::None) {
            endDrag(window, trackbar);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (trackbar.drag != Trackbar::Drag::None && reinterpret_cast<HWND>(lParam) != window) {
            endDrag(window, trackbar);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            if (trackbar.drag != Trackbar::Drag::Channel || !pageTowardPress(window, trackbar)) {
                KillTimer(window, kRepeatTimer);
            } else {
                SetTimer(window, kRepeatTimer, kRepeatMs, nullptr);
            }
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        trackbar.focused = message == WM_SETFOCUS;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paint(window, trackbar);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

WNDPROC trackbarProcedure() {
    return &statefulProcedure<Trackbar, trackbarMessage>;
}

} // namespace platform::controls
