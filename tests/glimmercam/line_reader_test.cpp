// The control channel's lines: cut anywhere, ended by "\n" or "\r\n", at most 256 bytes.
#include <gtest/gtest.h>

#include "driver/line_reader.h"

namespace glimmercam {
namespace {

using Result = LineReader::Result;

TEST(LineReader, LinesComeWholeHoweverTheBytesAreCut) {
    const std::string text = "turn 1\nshutter 5\r\nstatus\n\nscene h";
    for (std::size_t cut = 1; cut <= text.size(); ++cut) {
        LineReader reader;
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < text.size(); at += cut) {
            ASSERT_EQ(reader.feed(std::string_view(text).substr(at, cut), lines), Result::Reading);
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"turn 1", "shutter 5", "status", ""})) << cut;
        EXPECT_TRUE(reader.partial()) << cut;
    }
}

TEST(LineReader, ALineMayHold256BytesAndNoMore) {
    const struct {
        std::size_t length;
        const char* end;
        Result result;
    } cases[] = {
        {255, "\n", Result::Reading},   {256, "\n", Result::Reading},
        {256, "\r\n", Result::Reading}, {257, "\n", Result::TooLong},
        {257, "\r\n", Result::TooLong}, {383, "\n", Result::TooLong},
        {4000, "", Result::TooLong},
    };
    for (const auto& c : cases) {
        // Whole, and one byte at a time.
        for (const std::size_t cut : {std::size_t{100000}, std::size_t{1}, std::size_t{128}}) {
            LineReader reader;
            std::vector<std::string> lines;
            const std::string text = std::string(c.length, 'a') + c.end + "status\n";
            Result result = Result::Reading;
            for (std::size_t at = 0; at < text.size() && result == Result::Reading; at += cut) {
                result = reader.feed(std::string_view(text).substr(at, cut), lines);
            }
            EXPECT_EQ(result, c.result) << c.length << " cut " << cut;
            if (c.result == Result::Reading) {
                ASSERT_EQ(lines.size(), 2u) << c.length << " cut " << cut;
                EXPECT_EQ(lines[0].size(), c.length);
            } else {
                EXPECT_TRUE(lines.empty()) << "nothing of or after a long line is taken";
                std::vector<std::string> more;
                EXPECT_EQ(reader.feed("status\n", more), Result::TooLong);
                EXPECT_TRUE(more.empty());
            }
        }
    }
}

} // namespace
} // namespace glimmercam
