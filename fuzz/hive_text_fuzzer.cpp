// Feeds bytes to the hive file reader: the trailer check, then the parser. Whatever it accepts
// must write back to text that reads as the same tree, and writing that tree again must give
// the same text. Inputs stop at a size that still lets keys grow past the depth limit and
// lines far longer than any a hive needs; the dictionary hands over whole path pieces so that
// deep and long inputs are reached in few steps.
// Run: build/fuzz/bin/hive_text_fuzzer -dict=fuzz/hive_text.dict -max_len=262144
//      -len_control=0 fuzz/corpus/hive_text
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "registry/hive_seal.h"
#include "registry/hive_text.h"

namespace {

// Larger inputs add nothing the parser does not meet below this size.
constexpr std::size_t kMaxInput = 1 << 20;

void roundTrip(std::string_view text, std::string_view header) {
    namespace hive = platform::hive;
    hive::Key tree;
    if (hive::parse(text, header, tree)) {
        return;
    }
    const std::string written = hive::format(tree, hive::kHiveHeader);
    hive::Key again;
    if (hive::parse(written, hive::kHiveHeader, again) || !hive::identical(tree, again) ||
        hive::format(again, hive::kHiveHeader) != written) {
        std::abort();
    }
    // A sealed file reads back whole, and every cut of it is refused.
    const std::string sealed = hive::seal(written);
    const auto unsealed = hive::unseal(sealed);
    if (!unsealed.problem.empty() || unsealed.body != written) {
        std::abort();
    }
    if (hive::unseal(std::string_view(sealed).substr(0, sealed.size() / 2)).problem.empty()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace hive = platform::hive;
    if (size > kMaxInput) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // As a file: through the trailer check first.
    const auto unsealed = hive::unseal(text);
    if (unsealed.problem.empty()) {
        roundTrip(unsealed.body, unsealed.header);
    }
    // As a body, so that mutations need not keep a checksum right to reach the parser.
    roundTrip(text, hive::kHiveHeader);
    return 0;
}
