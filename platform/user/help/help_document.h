// A help file as the viewer reads it. The file is plain UTF-8 text that reads well as it is:
//
//   [language: en]          starts the part of one language (a file without one is one part)
//   Title                   a line underlined with "=" is the part's title
//   =====
//   Contents
//     1. The window         before the first section, "N. text" lines link to section N
//   1. The window           a line underlined with "-" heads a section (numbered "N.")
//   -------------
//   Text that runs on       lines at the left margin make a paragraph, reflowed to the width
//   over several lines.
//     Name  what it does    indented lines make a table, set in a fixed-width font as they are
//
// Blank lines separate blocks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::help {

enum class BlockKind { Title, Heading, Paragraph, Table, Link };

struct Block {
    BlockKind kind;
    std::string text;
    int section = 0; // a heading's number, or the section a link leads to
};

struct HelpPart {
    std::string language; // "en", "ja", or empty when the file names none
    std::vector<Block> blocks;
};

struct HelpDocument {
    std::vector<HelpPart> parts;
};

HelpDocument parseHelp(std::string_view text);

// The part to open first: the first in `language` ("en", "ja"), else the first of all.
std::size_t partFor(const HelpDocument& document, std::string_view language);

} // namespace platform::help
