#include "user/help/help_view.h"

#include <algorithm>
#include <optional>

#include "gdi/canvas.h"
#include "gdi/drawing.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "user/controls/control_support.h"
#include "user/controls/siblings.h"
#include "user/controls/window_states.h"
#include "user/dialogs/mnemonics.h"
#include "user/help/help_layout.h"

namespace platform::help {
namespace {

using controls::clientRectOf;
using controls::pointOf;

constexpr COLORREF kLinkColour = RGB(0, 0, 192);
constexpr int kWheelLines = 3;
constexpr int kSmallestThumb = 12;

struct Place {
    std::size_t part;
    int scroll;
};

struct HelpView {
    HelpDocument document;
    std::size_t part = 0;
    int scroll = 0;
    std::vector<Place> history;
    HelpLayout layout;
    std::optional<std::size_t> focusedLink; // the Tab key's link, an index into the layout
    int laidWidth = -1;
    std::optional<int> thumbGrab; // pixels from the thumb's top where it was taken
    std::string reported;         // what the debug channel said last
};

int barWidth() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

RECT textArea(HWND window) {
    RECT client = clientRectOf(window);
    client.right = std::max<LONG>(client.left, client.right - barWidth());
    return client;
}

int viewHeight(HWND window) {
    const RECT client = clientRectOf(window);
    return client.bottom - client.top;
}

int lineStep(const HelpView& view) {
    return bodyFont(view.document.parts[view.part]).pixelSize + 6;
}

int pageStep(HWND window, const HelpView& view) {
    return std::max(viewHeight(window) - lineStep(view), lineStep(view));
}

void relayout(HWND window, HelpView& view) {
    const RECT area = textArea(window);
    const int width = area.right - area.left;
    if (width != view.laidWidth) {
        view.layout = layOut(view.document.parts[view.part], width);
        view.laidWidth = width;
    }
}

// The last section may be shorter than the view: the view still goes far enough to show it
// from its heading, as a link to it asks.
int maxScroll(HWND window, const HelpView& view) {
    return std::max({0, view.layout.height - viewHeight(window), view.layout.lastSectionTop() - 4});
}

// The "help" debug channel tells which part and section the view shows, whenever that changes,
// for a reader of the log (or a test driving the real program) who cannot see the screen.
void report(HelpView& view) {
    if (!debug::enabled("help"))
        return;
    const std::string& language = view.document.parts[view.part].language;
    const int section = view.layout.sectionAt(view.scroll + 4);
    std::string now = (language.empty() ? std::string("text") : language) + ", section " +
                      std::to_string(section) + " at the top";
    if (now != view.reported) {
        view.reported = std::move(now);
        debug::print("help", "showing %s", view.reported.c_str());
    }
}

void changed(HWND window) {
    if (auto view = controls::statesOf<HelpView>().find(window))
        report(*view);
    InvalidateRect(window, nullptr, TRUE);
    if (HWND parent = GetParent(window)) {
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(kHelpTextId, 0),
                     reinterpret_cast<LPARAM>(window));
    }
}

void scrollTo(HWND window, HelpView& view, int scroll) {
    relayout(window, view);
    scroll = std::clamp(scroll, 0, maxScroll(window, view));
    if (scroll != view.scroll) {
        view.scroll = scroll;
        changed(window);
    }
}

void showPart(HWND window, HelpView& view, std::size_t part, int scroll) {
    view.part = part;
    view.focusedLink.reset();
    view.laidWidth = -1;
    view.scroll = -1; // whatever follows counts as a change
    scrollTo(window, view, scroll);
}

void load(HWND window, HelpView& view) {
    view.document = parseHelp(controls::windowText(window));
    view.history.clear();
    const std::string language = resources::userLanguage() == resources::kJapanese ? "ja" : "en";
    showPart(window, view, partFor(view.document, language), 0);
}

void follow(HWND window, HelpView& view, int section) {
    const int top = view.layout.sectionTop(section);
    if (top < 0)
        return;
    view.history.push_back({view.part, view.scroll});
    scrollTo(window, view, top - 4);
    changed(window); // Back is there now, even when the view did not move
}

bool goBack(HWND window, HelpView& view) {
    if (view.history.empty())
        return false;
    const Place place = view.history.back();
    view.history.pop_back();
    if (place.part != view.part) {
        showPart(window, view, place.part, place.scroll);
    } else {
        scrollTo(window, view, place.scroll);
    }
    changed(window);
    return true;
}

std::optional<std::size_t> otherPart(const HelpView& view) {
    if (view.document.parts.size() < 2)
        return std::nullopt;
    return (view.part + 1) % view.document.parts.size();
}

// As the language button shows it, with its mnemonic (Alt+J, Alt+E).
std::string languageName(const std::string& language) {
    if (language == "ja")
        return "日本語(&J)";
    if (language == "en")
        return "&English";
    return language;
}

// The scroll bar's parts, in client coordinates.
struct Bar {
    RECT up;
    RECT down;
    RECT track;
    RECT thumb;
    bool active;
};

Bar barOf(HWND window, const HelpView& view) {
    const RECT client = clientRectOf(window);
    const int width = barWidth();
    Bar bar{};
    const LONG left = client.right - width;
    bar.up = RECT{left, client.top, client.right, client.top + width};
    bar.down = RECT{left, client.bottom - width, client.right, client.bottom};
    bar.track = RECT{left, bar.up.bottom, client.right, bar.down.top};
    const int track = bar.track.bottom - bar.track.top;
    const int shown = viewHeight(window);
    bar.active = view.layout.height > shown && track > kSmallestThumb;
    if (!bar.active) {
        bar.thumb = bar.track;
        return bar;
    }
    const int length =
        std::clamp(track * shown / std::max(view.layout.height, 1), kSmallestThumb, track);
    const int range = maxScroll(window, view);
    const int top = bar.track.top + (track - length) * view.scroll / std::max(range, 1);
    bar.thumb = RECT{left, top, client.right, top + length};
    return bar;
}

bool inside(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

void drawArrow(cairo_t* cr, const RECT& box, bool up, bool enabled) {
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    gdi::setColour(cr, gdi::sysColour(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const double d = up ? -1 : 1;
    cairo_move_to(cr, cx - 4, cy - 2 * d);
    cairo_line_to(cr, cx + 4, cy - 2 * d);
    cairo_line_to(cr, cx, cy + 2 * d);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void paint(HWND window, HelpView& view) {
    relayout(window, view);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    // The window's places are read before the canvas holds the window images: asking the
    // window manager while holding them would take the two locks in the other order.
    const RECT area = textArea(window);
    const Bar bar = barOf(window, view);
    const bool focused = GetFocus() == window;
    {
        gdi::Canvas canvas(dc);
        if (canvas) {
            cairo_t* cr = canvas.cr();
            gdi::fill(cr, area, gdi::sysColour(COLOR_WINDOW));
            for (const LaidBlock& laid : view.layout.blocks) {
                if (laid.rect.bottom < view.scroll || laid.rect.top > view.scroll + area.bottom)
                    continue;
                RECT rect = laid.rect;
                OffsetRect(&rect, 0, -view.scroll);
                if (!laid.wrap)
                    rect.right = std::max<LONG>(rect.right, area.right); // tables cut at the edge
                const bool link = laid.block->kind == BlockKind::Link;
                const RECT drawn =
                    gdi::drawText(cr, laid.font, laid.block->text, rect,
                                  link ? kLinkColour : gdi::sysColour(COLOR_WINDOWTEXT),
                                  laid.wrap ? gdi::kTextWrap : gdi::kTextLeft);
                if (link)
                    gdi::fill(cr, RECT{drawn.left, drawn.bottom - 1, drawn.right, drawn.bottom},
                              kLinkColour);
                if (focused && view.focusedLink && &laid == &view.layout.blocks[*view.focusedLink])
                    gdi::focusFrame(
                        cr, RECT{drawn.left - 2, drawn.top - 1, drawn.right + 2, drawn.bottom + 1});
            }
            gdi::fill(cr, bar.track, RGB(224, 224, 224));
            for (const RECT& box : {bar.up, bar.down}) {
                gdi::fill(cr, box, gdi::sysColour(COLOR_BTNFACE));
                gdi::raisedEdge(cr, box);
            }
            // The keyboard scrolls the text while it has the focus; the frame shows where it is.
            if (focused) {
                gdi::focusFrame(cr,
                                RECT{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1});
            }
            drawArrow(cr, bar.up, true, bar.active);
            drawArrow(cr, bar.down, false, bar.active);
            if (bar.active) {
                gdi::fill(cr, bar.thumb, gdi::sysColour(COLOR_BTNFACE));
                gdi::raisedEdge(cr, bar.thumb);
            }
        }
    }
    EndPaint(window, &ps);
}

void press(HWND window, HelpView& view, POINT point) {
    SetFocus(window);
    relayout(window, view);
    const Bar bar = barOf(window, view);
    if (inside(bar.up, point)) {
        scrollTo(window, view, view.scroll - lineStep(view));
    } else if (inside(bar.down, point)) {
        scrollTo(window, view, view.scroll + lineStep(view));
    } else if (bar.active && inside(bar.thumb, point)) {
        view.thumbGrab = point.y - bar.thumb.top;
        SetCapture(window);
    } else if (inside(bar.track, point)) {
        const int page = pageStep(window, view);
        scrollTo(window, view, view.scroll + (point.y < bar.thumb.top ? -page : page));
    } else if (const Block* link = view.layout.linkAt(POINT{point.x, point.y + view.scroll})) {
        follow(window, view, link->section);
    }
}

// The layout's links in reading order.
std::vector<std::size_t> linksOf(const HelpView& view) {
    std::vector<std::size_t> links;
    for (std::size_t i = 0; i < view.layout.blocks.size(); ++i) {
        if (view.layout.blocks[i].block->kind == BlockKind::Link)
            links.push_back(i);
    }
    return links;
}

// Tab and Shift+Tab go round the links (the keyboard's way to the contents), scrolling the
// one they reach into view.
bool stepLink(HWND window, HelpView& view, bool backwards) {
    relayout(window, view);
    const auto links = linksOf(view);
    if (links.empty())
        return false;
    std::size_t at = backwards ? links.size() - 1 : 0;
    if (view.focusedLink) {
        const auto it = std::find(links.begin(), links.end(), *view.focusedLink);
        if (it != links.end()) {
            const auto index = static_cast<std::size_t>(it - links.begin());
            at = backwards ? (index + links.size() - 1) % links.size() : (index + 1) % links.size();
        }
    }
    view.focusedLink = links[at];
    const RECT& rect = view.layout.blocks[links[at]].linkRect;
    const int shown = viewHeight(window);
    if (rect.top < view.scroll) {
        scrollTo(window, view, rect.top - lineStep(view));
    } else if (rect.bottom > view.scroll + shown) {
        scrollTo(window, view, rect.bottom - shown + lineStep(view));
    }
    InvalidateRect(window, nullptr, FALSE);
    return true;
}

bool followFocusedLink(HWND window, HelpView& view) {
    if (!view.focusedLink || *view.focusedLink >= view.layout.blocks.size())
        return false;
    const Block* link = view.layout.blocks[*view.focusedLink].block;
    if (link->kind != BlockKind::Link)
        return false;
    follow(window, view, link->section);
    return true;
}

// Alt and a letter press the viewer's button that has it as its mnemonic.
bool pressButtonOf(HWND window, WPARAM code) {
    if (code > 0x7F) {
        return false;
    }
    const auto children = controls::childrenOf(GetParent(window));
    auto candidates = controls::mnemonicCandidatesOf(children);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == window) {
            candidates[i].text.clear(); // the text view is no button
        }
    }
    const auto found =
        dialogs::controlWithMnemonic(candidates, std::nullopt, static_cast<char>(code));
    if (!found) {
        return false;
    }
    SendMessageA(children[*found], BM_CLICK, 0, 0);
    return true;
}

void dragThumb(HWND window, HelpView& view, POINT point) {
    const Bar bar = barOf(window, view);
    const int travel = (bar.track.bottom - bar.track.top) - (bar.thumb.bottom - bar.thumb.top);
    if (travel <= 0)
        return;
    const int top = point.y - *view.thumbGrab - bar.track.top;
    scrollTo(window, view, top * maxScroll(window, view) / travel);
}

bool key(HWND window, HelpView& view, WPARAM code) {
    switch (code) {
    case VK_UP:
        scrollTo(window, view, view.scroll - lineStep(view));
        return true;
    case VK_DOWN:
        scrollTo(window, view, view.scroll + lineStep(view));
        return true;
    case VK_PRIOR:
        scrollTo(window, view, view.scroll - pageStep(window, view));
        return true;
    case VK_NEXT:
        scrollTo(window, view, view.scroll + pageStep(window, view));
        return true;
    case VK_HOME:
        scrollTo(window, view, 0);
        return true;
    case VK_END:
        scrollTo(window, view, maxScroll(window, view));
        return true;
    case VK_BACK:
        goBack(window, view);
        return true;
    case VK_TAB:
        return stepLink(window, view, GetKeyState(VK_SHIFT) < 0);
    case VK_RETURN:
    case VK_SPACE:
        return followFocusedLink(window, view);
    case VK_ESCAPE:
        // The viewer goes as a window goes: its frame decides.
        PostMessageA(GetParent(window), WM_CLOSE, 0, 0);
        return true;
    default:
        return false;
    }
}

LRESULT viewMessage(HWND window, HelpView& view, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        load(window, view);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        load(window, view);
        return result;
    }
    case WM_SIZE:
        relayout(window, view);
        scrollTo(window, view, view.scroll);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        paint(window, view);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_KEYDOWN:
        if (key(window, view, wParam))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (pressButtonOf(window, wParam))
            return 0;
        break;
    case WM_MOUSEWHEEL: {
        const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
        scrollTo(window, view, view.scroll - notches * kWheelLines * lineStep(view));
        return 0;
    }
    case WM_LBUTTONDOWN:
        press(window, view, pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (view.thumbGrab)
            dragThumb(window, view, pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (view.thumbGrab) {
            view.thumbGrab.reset();
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        view.thumbGrab.reset();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case kHelpGoBack:
        return goBack(window, view) ? TRUE : FALSE;
    case kHelpCanGoBack:
        return view.history.empty() ? FALSE : TRUE;
    case kHelpOtherLanguage:
        if (const auto part = otherPart(view)) {
            view.history.push_back({view.part, view.scroll});
            showPart(window, view, *part, 0);
            changed(window);
            return TRUE;
        }
        return FALSE;
    case kHelpOtherLanguageName: {
        const auto part = otherPart(view);
        auto* out = reinterpret_cast<char*>(lParam);
        if (!part || out == nullptr || wParam == 0)
            return FALSE;
        const std::string name = languageName(view.document.parts[*part].language);
        const std::size_t length = std::min<std::size_t>(name.size(), wParam - 1);
        name.copy(out, length);
        out[length] = '\0';
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

WNDPROC helpTextProcedure() {
    return &controls::statefulProcedure<HelpView, viewMessage>;
}

bool viewState(HWND view, ViewerState& state) {
    const auto found = controls::statesOf<HelpView>().find(view);
    if (!found)
        return false;
    relayout(view, *found);
    const HelpView& shown = *found;
    state.language = shown.document.parts[shown.part].language;
    state.scroll = shown.scroll;
    state.topSection = shown.layout.sectionAt(shown.scroll + 4);
    state.canGoBack = !shown.history.empty();
    state.links.clear();
    const int height = viewHeight(view);
    for (const LaidBlock& laid : shown.layout.blocks) {
        if (laid.block->kind != BlockKind::Link || laid.linkRect.top < shown.scroll ||
            laid.linkRect.bottom > shown.scroll + height)
            continue;
        RECT rect = laid.linkRect;
        OffsetRect(&rect, 0, -shown.scroll);
        state.links.push_back({laid.block->section, rect});
    }
    return true;
}

} // namespace platform::help
