// FillRect, FrameRect, DrawFocusRect, DrawTextA, TextOutA and GetTextExtentPoint32A.
#include <string_view>

#include "gdi/brushes.h"
#include "gdi/canvas.h"
#include "gdi/drawing.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

using namespace platform::gdi;

std::string_view textOf(LPCSTR text, int length) {
    if (text == nullptr) {
        return {};
    }
    return length < 0 ? std::string_view(text)
                      : std::string_view(text, static_cast<std::size_t>(length));
}

// A known context that paints nothing (the screen, a hidden window) still succeeds.
bool knownContext(HDC dc) {
    if (!deviceContexts().find(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

} // namespace

extern "C" {

PLATFORM_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const auto colour = brushes().colourOf(brush);
    if (rect == nullptr || !colour || !knownContext(dc)) {
        return 0;
    }
    if (Canvas canvas(dc); canvas) {
        fill(canvas.cr(), *rect, *colour);
    }
    return 1;
}

PLATFORM_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const auto colour = brushes().colourOf(brush);
    if (rect == nullptr || !colour || !knownContext(dc)) {
        return 0;
    }
    if (Canvas canvas(dc); canvas) {
        frame(canvas.cr(), *rect, *colour, *colour);
    }
    return 1;
}

PLATFORM_API BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    if (rect == nullptr || !knownContext(dc)) {
        return FALSE;
    }
    if (Canvas canvas(dc); canvas) {
        focusFrame(canvas.cr(), *rect);
    }
    return TRUE;
}

PLATFORM_API int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    if (rect == nullptr || !knownContext(dc)) {
        return 0;
    }
    const auto context = deviceContexts().find(dc);
    const FontSpec font = fontSpec(context->font);
    const std::string_view line = textOf(text, length);
    if ((format & DT_CALCRECT) != 0) {
        const SIZE size = textSize(font, line);
        rect->right = rect->left + size.cx;
        rect->bottom = rect->top + size.cy;
        return size.cy;
    }
    unsigned flags = (format & DT_CENTER) != 0  ? kTextCenter
                     : (format & DT_RIGHT) != 0 ? kTextRight
                                                : kTextLeft;
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) {
        flags |= kTextVCenter;
    }
    if ((format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0) {
        flags |= kTextWrap;
    }
    Canvas canvas(context);
    if (!canvas) {
        return textSize(font, line).cy;
    }
    if (context->backgroundMode == OPAQUE) {
        fill(canvas.cr(), *rect, context->background);
    }
    const RECT used = drawText(canvas.cr(), font, line, *rect, context->text, flags);
    return used.bottom - used.top;
}

PLATFORM_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    if (!knownContext(dc)) {
        return FALSE;
    }
    const auto context = deviceContexts().find(dc);
    const FontSpec font = fontSpec(context->font);
    const std::string_view line = textOf(text, length);
    if (Canvas canvas(context); canvas) {
        const SIZE size = textSize(font, line);
        const RECT box{x, y, x + size.cx, y + size.cy};
        if (context->backgroundMode == OPAQUE) {
            fill(canvas.cr(), box, context->background);
        }
        drawText(canvas.cr(), font, line, box, context->text, kTextLeft);
    }
    return TRUE;
}

PLATFORM_API BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
    if (size == nullptr || !knownContext(dc)) {
        return FALSE;
    }
    *size = textSize(fontSpec(deviceContexts().find(dc)->font), textOf(text, length));
    return TRUE;
}
}
