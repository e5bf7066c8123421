// A help part laid out for a width: every block gets its font and its rectangle in document
// coordinates (pixels from the top of the part). Paragraphs wrap in the dialog font of the
// part's language; tables keep their lines in a fixed-width font.
#pragma once

#include <vector>

#include "gdi/fonts.h"
#include "user/help/help_document.h"

namespace platform::help {

struct LaidBlock {
    const Block* block;
    gdi::FontSpec font;
    RECT rect;     // where the text is drawn
    bool wrap;     // paragraphs wrap within rect's width
    RECT linkRect; // a link's text, where a click follows it
};

struct HelpLayout {
    std::vector<LaidBlock> blocks;
    int height = 0; // of the whole part, margins included

    // The top of section `number`'s heading, or -1 when the part has no such section.
    int sectionTop(int number) const;
    // The top of the last section's heading (0 without sections).
    int lastSectionTop() const;
    // The number of the section that holds the document line `y` (0 before the first).
    int sectionAt(int y) const;
    // The link at a document point, or null.
    const Block* linkAt(POINT point) const;
};

// The fonts of a part: the dialog font of its language, and a fixed-width one for tables.
gdi::FontSpec bodyFont(const HelpPart& part);
gdi::FontSpec tableFont(const HelpPart& part);

HelpLayout layOut(const HelpPart& part, int width);

} // namespace platform::help
