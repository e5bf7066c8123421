// Feeds bytes to the hive file parser. Whatever it accepts must write back to text that reads
// as the same tree, and writing that tree again must give the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "registry/hive_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace hive = platform::hive;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hive::Key tree;
    if (hive::parse(text, hive::kHiveHeader, tree)) {
        return 0;
    }
    const std::string written = hive::format(tree, hive::kHiveHeader);
    hive::Key again;
    if (hive::parse(written, hive::kHiveHeader, again) || !hive::identical(tree, again) ||
        hive::format(again, hive::kHiveHeader) != written) {
        std::abort();
    }
    return 0;
}
