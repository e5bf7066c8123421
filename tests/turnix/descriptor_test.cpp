// The descriptors as the library receives them: which it takes, which it refuses, and what of
// each word it uses, seen through the codes the wheel sends afterwards.
#include <functional>

#include "platform/input.h"
#include "raw_descriptors.h"
#include "turnix_fixture.h"

namespace turnixtest {
namespace {

namespace input = platform::input;
using V = std::vector<Code>;

std::vector<std::string> texts(std::size_t count) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < count; ++i) {
        all.push_back("Item " + std::to_string(i));
    }
    return all;
}

struct ListCase {
    const char* name;
    std::size_t count;
    std::function<void(RawList&)> change;
    DWORD answer;
    // After the change: one notch down, then a press.
    V codes;
};

class TurnixListDescriptorTest : public TurnixTest,
                                 public ::testing::WithParamInterface<ListCase> {};

TEST_P(TurnixListDescriptorTest, IsTakenOrRefusedWordByWord) {
    const ListCase& c = GetParam();
    // Before: the twelve items with item 4 current.
    openAsProgram();
    ASSERT_EQ(defaultItem(connection, 4), 1u);
    RawList raw(texts(c.count));
    c.change(raw);
    EXPECT_EQ(change(connection, kTurnixModeList, raw.data()), c.answer);
    POINT caption = captionPoint();
    input::mouseMove(caption.x, caption.y);
    input::mouseWheel(-WHEEL_DELTA);
    input::mouseButton(input::Button::Left, true);
    input::mouseButton(input::Button::Left, false);
    EXPECT_EQ(codes(), c.codes);
}

const ListCase kListCases[] = {
    {"Taken", 12, [](RawList&) {}, 1, V{{0x200, 1}, {0x100, 1}}},
    {"CurrentFromWord4", 12, [](RawList& r) { r.list.set(4, 7); }, 1, V{{0x200, 8}, {0x100, 8}}},
    {"CurrentBeyondTheListIsTheFirst", 12, [](RawList& r) { r.list.set(4, 12); }, 1,
     V{{0x200, 1}, {0x100, 1}}},
    {"Word5ZeroStopsAtTheEnd", 3, [](RawList& r) { r.list.set(4, 2), r.list.set(5, 0); }, 1,
     V{{0x100, 2}}},
    {"Word5OneGoesRound", 3, [](RawList& r) { r.list.set(4, 2); }, 1, V{{0x200, 0}, {0x100, 0}}},
    {"Word7IsNotRead", 12, [](RawList& r) { r.list.set(7, 0xDEADBEEFu); }, 1,
     V{{0x200, 1}, {0x100, 1}}},
    {"NoCaption", 12, [](RawList& r) { r.list.setPointer(6, nullptr); }, 1,
     V{{0x200, 1}, {0x100, 1}}},
    {"AnEntryWithoutText", 12, [](RawList& r) { r.entry(1).setPointer(2, nullptr), r.pack(); }, 1,
     V{{0x200, 1}, {0x100, 1}}},
    {"AGreyedEntryIsPassedOver", 12, [](RawList& r) { r.entry(1).set(4, 0), r.pack(); }, 1,
     V{{0x200, 2}, {0x100, 2}}},
    {"SixtyFourEntries", 64, [](RawList& r) { r.list.set(4, 62); }, 1, V{{0x200, 63}, {0x100, 63}}},
    // Refused: the status window keeps the twelve items with item 4 current.
    {"Word1Of16", 12, [](RawList& r) { r.list.set(1, 16); }, 0, V{{0x200, 5}, {0x100, 5}}},
    {"Word1OfTheStructSize", 12,
     [](RawList& r) { r.list.set(1, static_cast<std::uint32_t>(sizeof(OtListDescriptor))); },
     sizeof(OtListDescriptor) == 32 ? 1u : 0u,
     sizeof(OtListDescriptor) == 32 ? V{{0x200, 1}, {0x100, 1}} : V{{0x200, 5}, {0x100, 5}}},
    {"NoEntries", 12, [](RawList& r) { r.list.setPointer(2, nullptr); }, 0,
     V{{0x200, 5}, {0x100, 5}}},
    {"CountZero", 12, [](RawList& r) { r.list.set(3, 0); }, 0, V{{0x200, 5}, {0x100, 5}}},
    {"SixtyFiveEntries", 65, [](RawList&) {}, 0, V{{0x200, 5}, {0x100, 5}}},
    {"EndWordZero", 12, [](RawList& r) { r.list.set(8, 0); }, 0, V{{0x200, 5}, {0x100, 5}}},
    {"EndWordNotAllBits", 12, [](RawList& r) { r.list.set(8, 0x7FFFFFFFu); }, 0,
     V{{0x200, 5}, {0x100, 5}}},
    {"AnEntrysWord1", 12, [](RawList& r) { r.entry(11).set(1, 0), r.pack(); }, 0,
     V{{0x200, 5}, {0x100, 5}}},
};

INSTANTIATE_TEST_SUITE_P(Words, TurnixListDescriptorTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

using TurnixHintDescriptorTest = TurnixTest;

TEST_F(TurnixHintDescriptorTest, AHintWithAnyOfItsTextsMissingIsTaken) {
    openAsProgram();
    RawRecord full = rawHint("Color", "", "+", "-", "OK");
    RawRecord bare = rawHint(nullptr, nullptr, nullptr, nullptr, nullptr);
    bare.setByte(6, 0xFF);
    bare.setByte(7, 0xFF);
    for (const RawRecord* hint : {&full, &bare}) {
        EXPECT_EQ(change(connection, kTurnixModeHint, hint->data()), 1u);
        POINT caption = captionPoint();
        input::mouseMove(caption.x, caption.y);
        input::mouseWheel(2 * WHEEL_DELTA);
        EXPECT_EQ(codes(), (V{{kTurnixCodeUp, 2}}));
    }
    EXPECT_EQ(change(connection, kTurnixModeHint, nullptr), 0u);
    EXPECT_EQ(change(connection, 0x200, full.data()), 0u) << "a mode it does not know";
}

TEST_F(TurnixHintDescriptorTest, TheProgramMayFreeItsDescriptorsAfterTheCall) {
    connection = open(target, kTurnixModeHint, &emptyHint.descriptor);
    {
        ListData shortLived = itemList(3);
        ASSERT_EQ(change(connection, kTurnixModeList, &shortLived.descriptor), 1u);
        shortLived.texts.assign(12, std::string(300, 'x'));
        shortLived.entries.clear();
    }
    pump(); // paints from the library's own copy
    input::click(captionPoint().x, captionPoint().y);
    EXPECT_EQ(codes(), (V{{kTurnixCodePress, 3}}));
}

} // namespace
} // namespace turnixtest
