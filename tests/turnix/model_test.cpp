// The library's parts without a window: texts as the status window keeps them, descriptors read
// from the words a program lays out, and the wheel's way through a list.
#include <gtest/gtest.h>

#include "descriptors.h"
#include "raw_descriptors.h"
#include "status_model.h"

namespace turnixtest {
namespace {

using turnix::Code;
using V = std::vector<Code>;

TEST(TurnixReadText, KeepsValidUtf8CutsAtTheLimitAndMarksBadBytes) {
    const std::string longest(turnix::kMaxText, 'a');
    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"Brightness", "Brightness"},
        {"\xE6\x98\x8E\xE3\x82\x8B\xE3\x81\x95", "\xE6\x98\x8E\xE3\x82\x8B\xE3\x81\x95"},
        {"a\xFF"
         "b",
         "a?b"},
        {"\xC0\xAF", "??"},           // an overlong '/'
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xE6\x98", "??"},           // a character cut short by the end
        {"\xF4\x90\x80\x80", "????"}, // beyond Unicode
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE cannot take a null pointer, so that case is traced as "null".
        SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
        EXPECT_EQ(turnix::readText(c.text), c.expected);
    }
    const std::string tooLong(400, 'b');
    // 400 bytes are cut to exactly kMaxText.
    EXPECT_EQ(turnix::readText(tooLong.c_str()), std::string(turnix::kMaxText, 'b'));
    // A character that would cross the limit is left out whole.
    const std::string crossing = std::string(turnix::kMaxText - 1, 'c') + "\xE3\x81\x95";
    // The result is kMaxText - 1 bytes, with no '?' standing in for the character that was
    // dropped.
    EXPECT_EQ(turnix::readText(crossing.c_str()), std::string(turnix::kMaxText - 1, 'c'));
    // A text of exactly kMaxText bytes is kept whole, so the limit itself is allowed.
    EXPECT_EQ(turnix::readText(longest.c_str()), longest);
}

TEST(TurnixReadDescriptors, TakeEveryWordFromWhereTheProgramPutsIt) {
    // Current entry 2, ring 0, so `current` must read 2 and `ring` false.
    RawList raw({"OK", "Default", "Cancel", "Help"}, 2, 0);
    // Word 4 of an entry is its enabled flag; 0 greys "Help".
    raw.entry(3).set(4, 0);
    // RawList copied its entries into a packed array when it was built, so the change reaches the
    // descriptor only after this.
    raw.pack();
    const auto list = turnix::readList(static_cast<const OtListDescriptor*>(raw.data()));
    ASSERT_TRUE(list);
    // The caption is the one RawList always writes.
    EXPECT_EQ(list->caption, "Vistrel");
    ASSERT_EQ(list->entries.size(), 4u);
    EXPECT_EQ(list->entries[1].text, "Default");
    EXPECT_EQ(list->entries[3].text, "Help");
    EXPECT_FALSE(list->entries[3].enabled);
    EXPECT_TRUE(list->entries[0].enabled);
    EXPECT_EQ(list->current, 2u);
    EXPECT_FALSE(list->ring);

    // An empty detail string must come back as an empty string, not be skipped.
    RawRecord rawHint = turnixtest::rawHint("Color", "", "+", "-", "\xE6\xB1\xBA\xE5\xAE\x9A");
    const auto hint = turnix::readHint(static_cast<const OtHint*>(rawHint.data()));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->name, "Color");
    EXPECT_EQ(hint->detail, "");
    EXPECT_EQ(hint->up, "+");
    EXPECT_EQ(hint->down, "-");
    EXPECT_EQ(hint->confirm, "\xE6\xB1\xBA\xE5\xAE\x9A");
}

// Builds a list with one entry per flag, every text "x"; `current` defaults to the first entry.
turnix::List list(std::vector<bool> enabled, bool ring, std::size_t current = 0) {
    turnix::List made;
    for (bool on : enabled) {
        made.entries.push_back(turnix::Entry{"x", on});
    }
    made.ring = ring;
    made.current = current;
    return made;
}

// Negative notches move down, positive up, and one turn yields at most one {0x200, index}. Traces:
// from 0, down skips greyed 1 and lands on 2; -9 on a three-entry line stops at 2; -7 round a
// three-entry ring is 7 mod 3 = 1 step, landing on 1; when the current entry is the only enabled
// one, nothing is sent.
TEST(TurnixStatusModel, TurningPassesGreyedEntriesAndKeepsToTheEndsOfAListThatIsNoRing) {
    struct Case {
        const char* name;
        turnix::List list;
        int notches;
        V expected;
    } cases[] = {
        {"down over a greyed entry", list({true, false, true}, false), -1, V{{0x200, 2}}},
        {"up at the top of a line", list({true, true, true}, false), 1, V{}},
        {"up at the top of a ring", list({true, true, true}, true), 1, V{{0x200, 2}}},
        {"more notches than the line", list({true, true, true}, false), -9, V{{0x200, 2}}},
        {"round a ring twice", list({true, true, true}, true), -7, V{{0x200, 1}}},
        {"nothing to go to", list({true, false, false}, true), -1, V{}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so no case inherits another's current entry.
        turnix::StatusModel model;
        model.showList(c.list);
        EXPECT_EQ(model.turn(c.notches), c.expected);
    }
}

TEST(TurnixStatusModel, AGreyedCurrentEntryIsNotPressedAndShiftNeedsASecondList) {
    turnix::StatusModel model;
    // Before any list is shown, both press and turn answer nothing.
    EXPECT_EQ(model.press(), V{});
    EXPECT_EQ(model.turn(1), V{}) << "the launch state sends nothing";
    model.showList(list({false, true}, true));
    // Current entry 0 is greyed, so pressing sends nothing.
    EXPECT_EQ(model.press(), V{});
    EXPECT_FALSE(model.setShifted(true)) << "no second list: nothing changes";
    EXPECT_EQ(model.press(), V{});
    model.setShiftList(list({true, true}, false, 1));
    // With the Shift request made earlier, handing over the second list leaves the model shifted.
    EXPECT_TRUE(model.shifted());
    // The press now comes from the second list's current entry, index 1.
    EXPECT_EQ(model.press(), (V{{0x100, 0x10001}}));
    model.moveToLaunchState();
    EXPECT_FALSE(model.shifted());
    // The launch state also clears the shift.
    EXPECT_EQ(model.view(), turnix::View::Launch);
}

} // namespace
} // namespace turnixtest
