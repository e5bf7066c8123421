#include "user/help/help_document.h"

#include <optional>

namespace platform::help {
namespace {

constexpr std::string_view kLanguageMarker = "[language:";

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool indented(std::string_view line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

bool underline(std::string_view line, char mark) {
    return line.size() >= 3 && line.find_first_not_of(mark) == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// "12. Title" answers 12 and leaves `title` at "Title".
std::optional<int> numbered(std::string_view text, std::string_view& title) {
    text = trimmed(text);
    std::size_t digits = 0;
    int number = 0;
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9')
        number = number * 10 + (text[digits++] - '0');
    if (digits == 0 || digits + 1 >= text.size() || text[digits] != '.' || text[digits + 1] != ' ')
        return std::nullopt;
    title = trimmed(text.substr(digits + 1));
    return number;
}

// Lines of a paragraph join with a space, except between two wide characters (Japanese text
// breaks lines anywhere and takes no spaces).
bool wideEnd(std::string_view text) {
    return !text.empty() && static_cast<unsigned char>(text.back()) >= 0x80;
}
bool wideStart(std::string_view text) {
    return !text.empty() && static_cast<unsigned char>(text.front()) >= 0xE0;
}

class PartReader {
  public:
    explicit PartReader(HelpPart& part) : part_(part) {}

    void read(const std::vector<std::string_view>& lines, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::string_view line = lines[i];
            const std::string_view next = i + 1 < end ? lines[i + 1] : std::string_view();
            if (blank(line)) {
                close();
            } else if (!indented(line) && (underline(next, '=') || underline(next, '-'))) {
                close();
                heading(line, underline(next, '='));
                ++i;
            } else if (indented(line)) {
                indentedLine(line);
            } else {
                paragraphLine(line);
            }
        }
        close();
    }

  private:
    void heading(std::string_view line, bool title) {
        std::string_view text = trimmed(line);
        const auto number = title ? std::nullopt : numbered(line, text);
        part_.blocks.push_back({title ? BlockKind::Title : BlockKind::Heading,
                                std::string(trimmed(line)), number.value_or(0)});
        if (number)
            seenSection_ = true;
    }

    void indentedLine(std::string_view line) {
        std::string_view title;
        if (!seenSection_) {
            if (const auto number = numbered(line, title)) {
                close();
                part_.blocks.push_back({BlockKind::Link, std::string(trimmed(line)), *number});
                return;
            }
        }
        if (open_ && kind_ != BlockKind::Table)
            close();
        if (!open_)
            start(BlockKind::Table);
        else
            text_ += '\n';
        text_ += line;
    }

    void paragraphLine(std::string_view line) {
        if (open_ && kind_ != BlockKind::Paragraph)
            close();
        const std::string_view words = trimmed(line);
        if (!open_) {
            start(BlockKind::Paragraph);
        } else if (!(wideEnd(text_) && wideStart(words))) {
            text_ += ' ';
        }
        text_ += words;
    }

    void start(BlockKind kind) {
        open_ = true;
        kind_ = kind;
        text_.clear();
    }

    void close() {
        if (open_)
            part_.blocks.push_back({kind_, std::move(text_), 0});
        open_ = false;
        text_.clear();
    }

    HelpPart& part_;
    bool seenSection_ = false;
    bool open_ = false;
    BlockKind kind_ = BlockKind::Paragraph;
    std::string text_;
};

std::optional<std::string> languageOf(std::string_view line) {
    line = trimmed(line);
    if (!line.starts_with(kLanguageMarker) || !line.ends_with("]"))
        return std::nullopt;
    line.remove_prefix(kLanguageMarker.size());
    line.remove_suffix(1);
    return std::string(trimmed(line));
}

} // namespace

HelpDocument parseHelp(std::string_view text) {
    const auto lines = linesOf(text);
    HelpDocument document;
    std::size_t begin = 0;
    std::string language;
    auto finish = [&](std::size_t end) {
        HelpPart part{language, {}};
        PartReader(part).read(lines, begin, end);
        if (!part.blocks.empty() || !language.empty())
            document.parts.push_back(std::move(part));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto marker = languageOf(lines[i])) {
            finish(i);
            language = std::move(*marker);
            begin = i + 1;
        }
    }
    finish(lines.size());
    if (document.parts.empty())
        document.parts.push_back({});
    return document;
}

std::size_t partFor(const HelpDocument& document, std::string_view language) {
    for (std::size_t i = 0; i < document.parts.size(); ++i) {
        if (document.parts[i].language == language)
            return i;
    }
    return 0;
}

} // namespace platform::help
