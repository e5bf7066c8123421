// The names a screen reader reads: a control's own text without its mnemonic marker, or the
// label before it in tab order, or the nearest label above or left of it.
#include <gtest/gtest.h>

#include "access/names.h"

namespace {

using platform::access::Kind;
using platform::access::nameOf;
using platform::access::Sibling;

Sibling at(Kind kind, const char* text, RECT rect, bool visible = true) {
    return Sibling{kind, text, rect, visible};
}

TEST(Names, AControlIsNamedByItsTextOrItsLabel) {
    const std::vector<Sibling> siblings{
        at(Kind::Label, "&Brightness", {10, 10, 100, 20}),         // 0
        at(Kind::Slider, "Slider1", {10, 22, 100, 34}),            // 1: the label before it
        at(Kind::Text, "32", {110, 22, 130, 34}),                  // 2: no label before: nearest
        at(Kind::PushButton, "ヘルプ(&H)", {10, 80, 50, 94}),      // 3: its own text
        at(Kind::Label, "Field/Frame", {10, 40, 100, 50}, false),  // 4: a hidden page's label
        at(Kind::RadioButton, "&Field", {10, 52, 50, 62}, false),  // 5
        at(Kind::Slider, "Slider1", {10, 64, 100, 76}),            // 6: labelled from above only
        at(Kind::PageTabList, "Settings pages", {0, 0, 200, 100}), // 7: its own text
        at(Kind::Label, "Save && Quit", {150, 0, 200, 8}),         // 8
        at(Kind::Slider, "", {150, 10, 200, 20}),                  // 9: "&&" is one ampersand
        at(Kind::Picture, "", {0, 200, 10, 210}),                  // 10: nothing above or left
    };
    struct Case {
        std::size_t index;
        const char* name;
    };
    const Case cases[] = {
        {1, "Brightness"}, {2, "Brightness"},     {3, "ヘルプ"},      {5, "Field"},
        {6, "Brightness"}, {7, "Settings pages"}, {9, "Save & Quit"}, {10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(nameOf(siblings, c.index), c.name);
    }
}

TEST(Names, TheLabelBeforeAControlCountsOnlyOnTheSamePage) {
    // A hidden page's label just before a shown control does not name it.
    const std::vector<Sibling> siblings{
        at(Kind::Label, "Contrast", {10, 40, 100, 50}),
        at(Kind::Label, "Hidden", {10, 60, 100, 70}, false),
        at(Kind::Slider, "", {10, 72, 100, 84}),
    };
    EXPECT_EQ(nameOf(siblings, 2), "Contrast");
}

} // namespace
