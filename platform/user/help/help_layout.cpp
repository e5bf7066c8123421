#include "user/help/help_layout.h"

#include <algorithm>

namespace platform::help {
namespace {

constexpr int kMargin = 10;
// Japanese text shows in the dialog face of the Japanese templates, English in the classic one.
constexpr const char* kJapaneseFace = "ＭＳ Ｐゴシック";
constexpr int kJapanesePoints = 9;
// Fixed-width faces whose wide characters take exactly two columns, as the file's tables count
// them: the Japanese Gothic for Japanese, a sans mono for the rest.
constexpr const char* kJapaneseTableFamily = "IPAGothic";
constexpr const char* kTableFamily = "DejaVu Sans Mono,IPAGothic";

bool japanese(const HelpPart& part) {
    return part.language == "ja";
}

SIZE measure(const gdi::FontSpec& font, const std::string& text, int wrapWidth) {
    const auto lock = gdi::lockText();
    gdi::LayoutPtr layout = gdi::layoutText(font, text);
    if (wrapWidth > 0) {
        pango_layout_set_width(layout.get(), wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return SIZE{width, height};
}

gdi::FontSpec headingFont(const HelpPart& part, int larger) {
    gdi::FontSpec font = bodyFont(part);
    font.pixelSize += larger;
    font.bold = true;
    return font;
}

} // namespace

gdi::FontSpec bodyFont(const HelpPart& part) {
    return japanese(part) ? gdi::fontSpec(gdi::internFont(kJapaneseFace, kJapanesePoints))
                          : gdi::fontSpec(nullptr);
}

// English tables a pixel smaller than the text: fixed-width letters run wider than the dialog
// face's, and the tables' lines are laid out for some ninety columns. Japanese tables at an even
// size, where a wide character takes exactly two columns of whole pixels and the columns line up.
gdi::FontSpec tableFont(const HelpPart& part) {
    const int body = bodyFont(part).pixelSize;
    return japanese(part) ? gdi::FontSpec{kJapaneseTableFamily, body - body % 2, false}
                          : gdi::FontSpec{kTableFamily, body - 1, false};
}

HelpLayout layOut(const HelpPart& part, int width) {
    HelpLayout layout;
    const int textWidth = std::max(width - 2 * kMargin, 40);
    const int lineGap = bodyFont(part).pixelSize / 2 + 2;
    int y = kMargin;
    for (const Block& block : part.blocks) {
        LaidBlock laid{&block, bodyFont(part), {}, false, {}};
        int above = 0;
        switch (block.kind) {
        case BlockKind::Title:
            laid.font = headingFont(part, 5);
            break;
        case BlockKind::Heading:
            laid.font = headingFont(part, 2);
            above = y > kMargin ? lineGap * 2 : 0;
            break;
        case BlockKind::Paragraph:
            laid.wrap = true;
            break;
        case BlockKind::Table:
            laid.font = tableFont(part);
            break;
        case BlockKind::Link:
            break;
        }
        y += above;
        const SIZE size = measure(laid.font, block.text, laid.wrap ? textWidth : 0);
        laid.rect = RECT{kMargin, y, kMargin + (laid.wrap ? textWidth : size.cx), y + size.cy};
        if (block.kind == BlockKind::Link) {
            // Links follow one another, indented, as the contents' lines do.
            laid.rect.left += kMargin;
            laid.rect.right += kMargin;
            laid.linkRect = laid.rect;
            y += size.cy + 2;
        } else {
            y += size.cy + lineGap;
        }
        layout.blocks.push_back(std::move(laid));
    }
    layout.height = y + kMargin;
    return layout;
}

int HelpLayout::sectionTop(int number) const {
    for (const LaidBlock& laid : blocks) {
        if (laid.block->kind == BlockKind::Heading && laid.block->section == number)
            return laid.rect.top;
    }
    return -1;
}

int HelpLayout::lastSectionTop() const {
    int top = 0;
    for (const LaidBlock& laid : blocks) {
        if (laid.block->kind == BlockKind::Heading)
            top = laid.rect.top;
    }
    return top;
}

int HelpLayout::sectionAt(int y) const {
    int section = 0;
    for (const LaidBlock& laid : blocks) {
        if (laid.rect.top > y)
            break;
        if (laid.block->kind == BlockKind::Heading)
            section = laid.block->section;
    }
    return section;
}

const Block* HelpLayout::linkAt(POINT point) const {
    for (const LaidBlock& laid : blocks) {
        const RECT& r = laid.linkRect;
        if (laid.block->kind == BlockKind::Link && point.x >= r.left && point.x < r.right &&
            point.y >= r.top && point.y < r.bottom)
            return laid.block;
    }
    return nullptr;
}

} // namespace platform::help
