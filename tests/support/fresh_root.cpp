#include "support/fresh_root.h"

#include <cstdlib>
#include <string>

#include "platform/root.h"

namespace testsupport {

FreshRoot::FreshRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary platform root");
    }
    path_ = pattern;
    // Tests stay off the developer's X display unless the test process asks for X11.
    ::setenv("VISTREL_DISPLAY", "headless", 0);
    ::setenv("VISTREL_ROOT", path_.c_str(), 1);
    platform::setRootDirectory(path_);
}

FreshRoot::~FreshRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path programDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace testsupport
