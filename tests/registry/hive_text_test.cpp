// The text form of hives: exact round trips of any bytes, a readable layout, and damaged
// files reported by line.
#include <gtest/gtest.h>

#include "registry/hive_text.h"

namespace {

namespace hive = platform::hive;

// Builds a string of exactly the given size, so embedded zeros count instead of ending the text as
// a plain literal would.
std::string bytes(const char* text, std::size_t size) {
    return std::string(text, size);
}

TEST(HiveText, WritesAReadableLayout) {
    hive::Key root;
    auto& dlls = root.addSubkey("Software")
                     .addSubkey("Orvo Corporation")
                     .addSubkey("Shared Info")
                     .addSubkey("Shared DLLs");
    // 23 bytes are the 22 characters of the path plus its zero; in the output, sz: shows the text
    // without that final zero.
    dlls.setValue("Tessvid.dll", 1, bytes("/opt/lib/libTessvid.so\0", 23));
    auto& parameters = root.addSubkey("System").addSubkey("Tessvid").addSubkey("Parameters");
    // The four little-endian bytes 0x40, 0x01, 0, 0 print as the DWORD 0x00000140.
    parameters.setValue("Brightness", 4, bytes("\x40\x01\0\0", 4));
    // An empty value name prints as @, and type 3 prints as comma-separated hex bytes.
    parameters.setValue("", 3, bytes("\x01\x02\xff", 3));
    // A type-1 value without a terminator prints as raw"..." so that reading it back does not add
    // a zero.
    parameters.setValue("Odd", 1, "four");
    // A key with no values still gets its own section, while keys that only lead to deeper ones,
    // such as Software, get none.
    root.addSubkey("Empty");

    // Keys stand in the order of their names, as they are listed.
    EXPECT_EQ(hive::format(root, hive::kHiveHeader),
              "Vistrel registry hive 2\n"
              "\n"
              "[Empty]\n"
              "\n"
              "[Software\\Orvo Corporation\\Shared Info\\Shared DLLs]\n"
              "\"Tessvid.dll\"=sz:\"/opt/lib/libTessvid.so\"\n"
              "\n"
              "[System\\Tessvid\\Parameters]\n"
              "\"Brightness\"=dword:0x00000140\n"
              "@=binary:hex:01,02,ff\n"
              "\"Odd\"=sz:raw\"four\"\n");
}

// The round trip must restore the tree exactly: unknown type numbers, data lengths that do not fit
// their type, empty data, and names with brackets, quotes, spaces, controls and bytes that are not
// valid UTF-8.
TEST(HiveText, AnyBytesComeBackExactly) {
    hive::Key root;
    root.setValue("top", 4, bytes("\1\0\0\0", 4));
    auto& key = root.addSubkey("Names [with] odd ] chars ").addSubkey(" lead\x7e\xe3\x81\x82");
    key.setValue("sz without terminator", 1, "abc");
    key.setValue("sz with zeros", 1, bytes("a\0b\0\0", 5));
    key.setValue("empty sz", 1, "");
    key.setValue("controls", 2, bytes("\t\r\n\x01\x1f\x7f\"\\", 8));
    key.setValue("utf-8 and broken utf-8", 1,
                 "\xe3\x82\xab\xe3\x83\xa1\xe3\x83\xa9 \xc3\x28 \xed\xa0\x80 \xff\xfe");
    // Three bytes do not form a DWORD, yet the round trip still requires them back byte for byte
    // under type 4.
    key.setValue("dword of three bytes", 4, "\1\2\3");
    key.setValue("qword", 11, bytes("\xef\xcd\xab\x89\x67\x45\x23\x01", 8));
    key.setValue("big type", 0xFFFFFFFF, bytes("\0", 1));
    key.setValue("name \"quoted\" \\ \t", 0, "");
    key.setValue("", 7, bytes("one\0two\0\0", 9));
    key.addSubkey("leaf");
    // Only the deepest key holds a value; the keys above it are implied by its path, and the
    // comparison requires them to exist after reading too.
    root.addSubkey("Implied").addSubkey("Below").setValue("v", 3, bytes("\0\0", 2));

    const std::string text = hive::format(root, hive::kHiveHeader);
    hive::Key again;
    const auto error = hive::parse(text, hive::kHiveHeader, again);
    ASSERT_FALSE(error) << error->line << ": " << error->message << "\n" << text;
    EXPECT_TRUE(hive::identical(root, again)) << text;
    // Writing the tree that was read gives the same text again, so the text is fully determined by
    // the tree.
    EXPECT_EQ(hive::format(again, hive::kHiveHeader), text);
    // Every line is text: no raw control characters.
    for (char c : text) {
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
    }
}

// The reader tolerates CRLF line ends, ; and # comments, blank lines, spaces around sections and
// around =, short hex dwords, and section names in any case.
TEST(HiveText, ReadsWhatPeopleWriteByHand) {
    const std::string text = "Vistrel registry hive 2\r\n"
                             "; comment\r\n"
                             "# another\n"
                             "\n"
                             "  [Software\\Vistrel]  \r\n"
                             "\"Left\" = dword:0x00cb\n"
                             "\"Name\"=sz:\"caf\xc3\xa9\"\n"
                             "\"Raw\"=binary:\"ab\"\n"
                             "[software\\vistrel\\Sub]\n";
    hive::Key root;
    const auto error = hive::parse(text, hive::kHiveHeader, root);
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    // Lookups ignore case both in path components and in value names.
    const hive::Key* key = root.find({"SOFTWARE", "VISTREL"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->value("left")->data, bytes("\xcb\0\0\0", 4));
    // sz: adds a terminator, so five text bytes are stored as six; binary:"ab" also gains a zero
    // and is stored as type 3.
    EXPECT_EQ(key->value("Name")->data, bytes("caf\xc3\xa9\0", 6));
    EXPECT_EQ(key->value("Raw")->type, 3u);
    EXPECT_EQ(key->value("Raw")->data, bytes("ab\0", 3));
    EXPECT_NE(key->subkey("sub"), nullptr);
    // The lower-case section reopened the same key instead of starting a second top-level one.
    EXPECT_EQ(root.subkeys().size(), 1u);
}

TEST(HiveText, ATreeFarDeeperThanAHiveMayBeIsWrittenComparedAndDestroyedOnASmallStack) {
    // Deep enough that walking it by recursion would overflow the stack.
    constexpr std::size_t kDepth = 200000;
    hive::Key root;
    hive::Key* key = &root;
    // Each level adds a single-letter name, so the text grows by two characters per level.
    for (std::size_t i = 0; i < kDepth; ++i) {
        key = &key->addSubkey("k");
    }
    key->setValue("v", 4, bytes("\1\0\0\0", 4));
    const std::string text = hive::format(root, hive::kHiveHeader);
    // One section line with the whole path: the text grows with the depth, no faster.
    const std::size_t path = 2 * kDepth - 1;
    EXPECT_EQ(text.size(), hive::kHiveHeader.size() + std::string("\n\n[]\n").size() + path +
                               std::string("\"v\"=dword:0x00000001\n").size());
    // Comparing the tree with itself also walks every level.
    EXPECT_TRUE(hive::identical(root, root));
    hive::Key other;
    other.addSubkey("k");
    EXPECT_FALSE(hive::identical(root, other));

    // Reading it back stops at the limit, naming the line.
    hive::Key again;
    const auto error = hive::parse(text, hive::kHiveHeader, again);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 3u);
    EXPECT_NE(error->message.find("deeper than 512 levels"), std::string::npos);
}

TEST(HiveText, KeysUpToTheLimitsReadBack) {
    hive::Key root;
    hive::Key* key = &root;
    // 511 levels plus the long name below make 512 levels, and that last name is 255 characters
    // long; both must read back.
    for (std::size_t i = 0; i < 511; ++i) {
        key = &key->addSubkey("k");
    }
    key->addSubkey(std::string(255, 'n')).setValue("", 1, "");
    hive::Key again;
    const auto error = hive::parse(hive::format(root, hive::kHiveHeader), hive::kHiveHeader, again);
    ASSERT_FALSE(error) << error->message;
    EXPECT_TRUE(hive::identical(root, again));
}

struct Damage {
    const char* text;
    std::size_t line;
    const char* says;
};

// Prints only the text, so a failing row shows its damaged input.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.text;
}

class HiveDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(HiveDamage, NamesTheLine) {
    hive::Key root;
    const auto error = hive::parse(GetParam().text, hive::kHiveHeader, root);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, GetParam().line);
    EXPECT_NE(error->message.find(GetParam().says), std::string::npos) << error->message;
    EXPECT_EQ(error->message.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiveDamage,
    ::testing::Values(
        Damage{"", 1, "first line"}, Damage{"Vistrel registry hive 3\n", 1, "first line"},
        Damage{"Vistrel registry export 1\n[HKEY_LOCAL_MACHINE\\x]\n", 1, "first line"},
        Damage{"Vistrel registry hive 2\n\"a\"=sz:\"x\"\n", 2, "before the first [key]"},
        Damage{"Vistrel registry hive 2\n[a\n", 2, "end with ]"},
        Damage{"Vistrel registry hive 2\n[a\\\\b]\n", 2, "key name"},
        Damage{"Vistrel registry hive 2\n[a\\]\n", 2, "key name"},
        Damage{"Vistrel registry hive 2\n[a\x01]\n", 2, "control"},
        Damage{"Vistrel registry hive 2\n[a]\n[A]\n", 3, "twice"},
        Damage{"Vistrel registry hive 2\n[a]\nname=sz:\"x\"\n", 3, "value line"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"sz:\"x\"\n", 3, "expected ="},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=text:\"x\"\n", 3, "unknown value type"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=4294967296:hex:\n", 3, "too large"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=sz\"x\"\n", 3, "expected :"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=sz:\"open\n", 3, "not closed"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=sz:\"\\q\"\n", 3, "unknown escape"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=sz:\"\\x4\"\n", 3, "two hexadecimal"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=sz:\"a\tb\"\n", 3, "control character"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=sz:\"a\" tail\n", 3, "after the value"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=binary:hex:1,2\n", 3, "two hexadecimal"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=binary:0x01\n", 3, "dword and qword"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=dword:0x123456789\n", 3, "digits"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=dword:12\n", 3, "expected the data"},
        Damage{"Vistrel registry hive 2\n[a]\n\"x\"=sz:\"1\"\n\n\"X\"=sz:\"2\"\n", 5, "twice"}));

} // namespace
