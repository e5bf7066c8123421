#include "status_layout.h"

#include <algorithm>

#include "win/gdi.h"

namespace turnix {
namespace {

constexpr int kMinWidth = 150;
constexpr int kMaxWidth = 320;
constexpr int kBottomPadding = 4;
// Room before an entry's text for the current-entry mark.
constexpr int kMarkWidth = 14;

// What a line shows: hint lines name the wheel's movement first.
std::string lineText(const Line& line) {
    switch (line.kind) {
    case Line::Kind::Up:
        return "\xE2\x96\xB2  " + line.text; // up-pointing triangle
    case Line::Kind::Confirm:
        return "\xE2\x97\x8F  " + line.text; // black circle
    case Line::Kind::Down:
        return "\xE2\x96\xBC  " + line.text; // down-pointing triangle
    default:
        return line.text;
    }
}

int textWidth(HDC dc, const std::string& text) {
    SIZE size{};
    if (dc != nullptr &&
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size)) {
        return size.cx;
    }
    return static_cast<int>(text.size()) * 7; // without a context: a fair guess
}

void fill(HDC dc, RECT rect, int colour) {
    FillRect(dc, &rect, GetSysColorBrush(colour));
}

void text(HDC dc, RECT rect, const std::string& text, int colour) {
    SetTextColor(dc, GetSysColor(colour));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

StatusLayout layOut(HWND window, const StatusModel& model) {
    StatusLayout layout;
    HDC dc = GetDC(window);
    int widest = 0;
    for (const std::string& caption : model.captionsOfEveryView()) {
        widest = std::max(widest, textWidth(dc, caption));
    }
    for (const Line& line : model.linesOfEveryView()) {
        widest = std::max(widest, kMarkWidth + textWidth(dc, lineText(line)));
    }
    if (dc != nullptr) {
        ReleaseDC(window, dc);
    }
    layout.width = std::clamp(widest + 2 * layout.margin, kMinWidth, kMaxWidth);
    layout.height = layout.captionHeight + static_cast<int>(model.mostLines()) * layout.lineHeight +
                    kBottomPadding;
    return layout;
}

std::optional<std::size_t> lineAt(const StatusLayout& layout, const StatusModel& model,
                                  POINT client) {
    if (client.x < 0 || client.x >= layout.width || client.y < layout.captionHeight) {
        return std::nullopt;
    }
    const auto line =
        static_cast<std::size_t>((client.y - layout.captionHeight) / layout.lineHeight);
    if (line >= model.lines().size()) {
        return std::nullopt;
    }
    return line;
}

void paintStatus(HDC dc, const StatusLayout& layout, const StatusModel& model) {
    SetBkMode(dc, TRANSPARENT);
    // In the shifted state the band turns grey and carries a Shift arrow, so the person sees
    // that the wheel now works the other list.
    const bool shifted = model.shifted();
    fill(dc, RECT{0, 0, layout.width, layout.captionHeight},
         shifted ? COLOR_BTNSHADOW : COLOR_ACTIVECAPTION);
    text(dc, RECT{layout.margin, 0, layout.width - layout.margin, layout.captionHeight},
         shifted ? model.caption() + "  \xE2\x87\xA7" : model.caption(), COLOR_CAPTIONTEXT);
    fill(dc, RECT{0, layout.captionHeight, layout.width, layout.height}, COLOR_WINDOW);

    int top = layout.captionHeight;
    for (const Line& line : model.lines()) {
        const RECT row{0, top, layout.width, top + layout.lineHeight};
        int colour = line.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
        if (line.current) {
            fill(dc, RECT{2, row.top + 1, layout.width - 2, row.bottom - 1}, COLOR_HIGHLIGHT);
            colour = COLOR_HIGHLIGHTTEXT;
            // The mark: a small square before the current entry.
            const int middle = (row.top + row.bottom) / 2;
            fill(dc, RECT{layout.margin, middle - 3, layout.margin + 6, middle + 3},
                 COLOR_HIGHLIGHTTEXT);
        }
        const int indent = line.kind == Line::Kind::Entry ? kMarkWidth : 0;
        text(dc, RECT{layout.margin + indent, row.top, layout.width - layout.margin, row.bottom},
             lineText(line), colour);
        top += layout.lineHeight;
    }
}

} // namespace turnix
