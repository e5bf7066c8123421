#include "help_file.h"

#include <fstream>
#include <iterator>

#include "platform/drive_paths.h"
#include "platform/root.h"
#include "platform/screenshot.h"
#include "resource_ids.h"
#include "resources.h"

namespace setup {
namespace {

// Files under the platform root are the owner's alone, whatever the umask.
constexpr auto kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Written beside and renamed into place, so a reader never sees half a file.
bool writeWhole(const std::filesystem::path& path, std::string_view content, std::string& error) {
    std::error_code failed;
    platform::createPrivateFolders(path.parent_path());
    const std::filesystem::path partial = path.string() + ".new";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush())
            failed = std::make_error_code(std::errc::io_error);
    }
    if (!failed)
        std::filesystem::permissions(partial, kOwnerOnly, failed);
    if (!failed)
        std::filesystem::rename(partial, path, failed);
    if (failed) {
        std::filesystem::remove(partial, failed);
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string fileContent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

platform::WindowPixels iconPicture() {
    platform::WindowPixels picture;
    for (const auto& image : ProgramIconImages()) {
        if (image.width == 32 && image.height == 32) {
            picture.width = image.width;
            picture.height = image.height;
            picture.pixels.assign(image.pixels, image.pixels + 32 * 32);
        }
    }
    return picture;
}

} // namespace

std::string helpFolder() {
    for (const auto& entry : StringTableEnglish()) {
        if (entry.id == IDS_HELP_FOLDER)
            return entry.text;
    }
    return {};
}

std::filesystem::path helpFilePath() {
    return platform::hostPath(helpFolder() + kHelpFileName);
}

std::filesystem::path iconFilePath() {
    return platform::hostPath(helpFolder() + kIconFileName);
}

bool iconFileCurrent() {
    // Compared by writing a fresh copy: PNG bytes are cairo's, not ours to predict.
    const std::filesystem::path path = iconFilePath();
    const std::string expected = path.string() + ".check";
    const bool made = platform::savePixelsPng(iconPicture(), expected.c_str());
    const bool same = made && fileContent(expected) == fileContent(path);
    std::error_code ignored;
    std::filesystem::remove(expected, ignored);
    return same;
}

bool writeIconFile(std::string& error) {
    if (iconFileCurrent())
        return true;
    const std::filesystem::path path = iconFilePath();
    platform::createPrivateFolders(path.parent_path());
    std::error_code failed;
    if (platform::savePixelsPng(iconPicture(), path.string().c_str()))
        std::filesystem::permissions(path, kOwnerOnly, failed);
    else
        failed = std::make_error_code(std::errc::io_error);
    if (failed) {
        error = "cannot write the program's icon " + path.string();
        return false;
    }
    return true;
}

std::string currentHelpFile() {
    return fileContent(helpFilePath());
}

bool writeHelpFile(std::string& error) {
    if (currentHelpFile() == helpText())
        return true;
    return writeWhole(helpFilePath(), helpText(), error);
}

bool removeHelpFile() {
    const std::filesystem::path drive = platform::hostPath("c:\\");
    std::filesystem::path path = helpFilePath();
    std::error_code failed;
    std::filesystem::remove(path, failed);
    if (!failed)
        std::filesystem::remove(iconFilePath(), failed);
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
