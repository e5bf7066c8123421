#include "help_file.h"

#include <fstream>
#include <iterator>

#include "platform/drive_paths.h"

namespace setup {

std::filesystem::path helpFilePath() {
    return platform::hostPath(std::string(kHelpFolder) + kHelpFileName);
}

std::string currentHelpFile() {
    std::ifstream in(helpFilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeHelpFile(std::string& error) {
    const std::filesystem::path path = helpFilePath();
    if (currentHelpFile() == helpText())
        return true;
    std::error_code failed;
    std::filesystem::create_directories(path.parent_path(), failed);
    // Written beside and renamed into place, so a reader never sees half a file.
    const std::filesystem::path partial = path.string() + ".new";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(helpText().data(), static_cast<std::streamsize>(helpText().size()));
        if (!out.flush())
            failed = std::make_error_code(std::errc::io_error);
    }
    if (!failed)
        std::filesystem::rename(partial, path, failed);
    if (failed) {
        std::filesystem::remove(partial, failed);
        error = "cannot write the help file " + path.string();
        return false;
    }
    return true;
}

bool removeHelpFile() {
    const std::filesystem::path drive = platform::hostPath("c:\\");
    std::filesystem::path path = helpFilePath();
    std::error_code failed;
    std::filesystem::remove(path, failed);
    if (failed)
        return false;
    // The folders went in with the file; they go with it while nothing else is in them.
    for (path = path.parent_path(); path != drive && path.has_relative_path();
         path = path.parent_path()) {
        if (!std::filesystem::is_empty(path, failed) || failed ||
            !std::filesystem::remove(path, failed))
            break;
    }
    return true;
}

} // namespace setup
