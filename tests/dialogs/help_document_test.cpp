// Reading a help file: its language parts, the contents links, paragraphs joined for reflowing
// and tables kept line by line.
#include <gtest/gtest.h>

#include "user/help/help_document.h"

namespace {

using platform::help::BlockKind;
using platform::help::HelpDocument;
using platform::help::parseHelp;
using platform::help::partFor;

constexpr const char* kFile = R"([language: en]
Title
=====

Contents
  1. First
  2. Second

1. First
--------
A paragraph that runs
over two lines.
  Name   a table row
  Other  another row
Back at the margin.

2. Second
---------
  3. Not a link after the sections

[language: ja]
題名
====

目次
  1. 一番

1. 一番
-------
日本語の文は
行をまたいで続き、
English words
end it.
)";

TEST(HelpDocument, PartsBlocksAndLinksAreReadAsTheFileLaysThemOut) {
    const HelpDocument document = parseHelp(kFile);
    ASSERT_EQ(document.parts.size(), 2u);
    EXPECT_EQ(document.parts[0].language, "en");
    EXPECT_EQ(document.parts[1].language, "ja");

    struct Expected {
        BlockKind kind;
        const char* text;
        int section;
    };
    const Expected english[] = {
        {BlockKind::Title, "Title", 0},
        {BlockKind::Paragraph, "Contents", 0},
        {BlockKind::Link, "1. First", 1},
        {BlockKind::Link, "2. Second", 2},
        {BlockKind::Heading, "1. First", 1},
        {BlockKind::Paragraph, "A paragraph that runs over two lines.", 0},
        {BlockKind::Table, "  Name   a table row\n  Other  another row", 0},
        {BlockKind::Paragraph, "Back at the margin.", 0},
        {BlockKind::Heading, "2. Second", 2},
        {BlockKind::Table, "  3. Not a link after the sections", 0},
    };
    const Expected japanese[] = {
        {BlockKind::Title, "題名", 0},
        {BlockKind::Paragraph, "目次", 0},
        {BlockKind::Link, "1. 一番", 1},
        {BlockKind::Heading, "1. 一番", 1},
        // Japanese lines join without a space; a line of Latin text after them takes one.
        {BlockKind::Paragraph, "日本語の文は行をまたいで続き、 English words end it.", 0},
    };
    const auto check = [](const auto& blocks, const auto& expected) {
        ASSERT_EQ(blocks.size(), std::size(expected));
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blocks[i].kind, expected[i].kind);
            EXPECT_EQ(blocks[i].text, expected[i].text);
            EXPECT_EQ(blocks[i].section, expected[i].section);
        }
    };
    check(document.parts[0].blocks, english);
    check(document.parts[1].blocks, japanese);
}

TEST(HelpDocument, TheLanguageAskedForOpensFirstAndAPlainFileIsOnePart) {
    const HelpDocument document = parseHelp(kFile);
    EXPECT_EQ(partFor(document, "ja"), 1u);
    EXPECT_EQ(partFor(document, "en"), 0u);
    EXPECT_EQ(partFor(document, "fr"), 0u);

    const HelpDocument plain = parseHelp("Just some help\r\nin two lines\r\n");
    ASSERT_EQ(plain.parts.size(), 1u);
    EXPECT_EQ(plain.parts[0].language, "");
    ASSERT_EQ(plain.parts[0].blocks.size(), 1u);
    EXPECT_EQ(plain.parts[0].blocks[0].text, "Just some help in two lines");
    EXPECT_EQ(parseHelp("").parts.size(), 1u);
}

} // namespace
