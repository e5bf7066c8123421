// Splits what a control-channel client sends into command lines. Plain state, no sockets, so
// that the fuzzer drives it on its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glimmercam {

class LineReader {
  public:
    // The longest line, not counting its end ("\n" or "\r\n").
    static constexpr std::size_t kMaxLine = 256;

    enum class Result { Reading, TooLong };

    // Takes the next bytes, however they were cut; each complete line goes to `lines`, without
    // its end. TooLong once a line passes the limit: the bytes after it are not looked at, and
    // the reader stays so.
    Result feed(std::string_view bytes, std::vector<std::string>& lines);
    // Part of a line has come and waits for the rest.
    bool partial() const { return !line_.empty(); }

  private:
    std::string line_;
    bool tooLong_ = false;
};

} // namespace glimmercam
