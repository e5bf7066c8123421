// The mnemonic marker as templates write it, and which control a letter belongs to.
#include <gtest/gtest.h>

#include "user/dialogs/mnemonics.h"

namespace {

using namespace platform::dialogs;

TEST(Mnemonic, TheMarkerIsReadAndDroppedInEachForm) {
    struct Case {
        const char* text;
        const char* shown;
        char letter;
    };
    const Case cases[] = {
        {"&Default", "Default", 'd'},
        {"Con&trast", "Contrast", 't'},
        {"ヘルプ(&H)", "ヘルプ", 'h'},
        {"Help (&H)", "Help", 'h'}, // the blank before the brackets goes too
        {"Vistrel のﾊﾞｰｼﾞｮﾝ情報(&A)...", "Vistrel のﾊﾞｰｼﾞｮﾝ情報...", 'a'},
        {"Save && &Quit", "Save & Quit", 'q'}, // "&&" is an ampersand, not a marker
        {"R&&D", "R&D", 0},
        {"(&&)", "(&)", 0},
        {"OK", "OK", 0},
        {"&", "", 0},
        {"& x", " x", 0},         // a blank is no letter
        {"&明るさ", "明るさ", 0}, // nor is a character beyond ASCII
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(withoutMnemonic(c.text), c.shown);
        EXPECT_EQ(mnemonicOf(c.text), c.letter);
    }
}

TEST(Mnemonic, ALetterFindsTheNextShownEnabledControlThatHasIt) {
    const std::vector<MnemonicCandidate> controls{
        {"&Brightness", true, true}, // 0
        {"", true, true},            // 1
        {"&Blue", false, true},      // 2: hidden
        {"&Back", true, false},      // 3: disabled
        {"&Balance", true, true},    // 4
        {"&Default", true, true},    // 5
    };
    struct Case {
        std::optional<std::size_t> from;
        char letter;
        std::optional<std::size_t> found;
    };
    const Case cases[] = {
        {std::nullopt, 'b', 0},
        {0, 'b', 4},
        {4, 'B', 0}, // shared letters take turns, any case
        {1, 'd', 5},
        {5, 'd', 5}, // the only one finds itself again
        {0, 'x', std::nullopt},
        {0, ' ', std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << (c.from ? int(*c.from) : -1) << " '" << c.letter << "'");
        EXPECT_EQ(controlWithMnemonic(controls, c.from, c.letter), c.found);
    }
    EXPECT_EQ(controlWithMnemonic({}, std::nullopt, 'b'), std::nullopt);
}

} // namespace
