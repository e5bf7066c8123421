#include "driver/line_reader.h"

namespace glimmercam {

LineReader::Result LineReader::feed(std::string_view bytes, std::vector<std::string>& lines) {
    for (const char c : bytes) {
        if (tooLong_) {
            break;
        }
        if (c == '\n') {
            if (!line_.empty() && line_.back() == '\r') {
                line_.pop_back();
            }
            lines.push_back(std::move(line_));
            line_.clear();
            continue;
        }
        line_.push_back(c);
        // One byte beyond the limit may still be the "\r" of a "\r\n" end.
        if (line_.size() > kMaxLine + 1 || (line_.size() == kMaxLine + 1 && c != '\r')) {
            tooLong_ = true;
            line_.clear();
        }
    }
    return tooLong_ ? Result::TooLong : Result::Reading;
}

} // namespace glimmercam
