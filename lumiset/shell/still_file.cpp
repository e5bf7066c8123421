// The still's PNG file. cairo encodes it; the file is written beside its final name and moved
// there only when complete, without replacing anything already there.
#include "shell/still_file.h"

#include <cairo.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "win/bitmap.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMostSide = 16384;
// Names tried for one second before giving up: far more than anyone presses a button.
constexpr int kMostNumbers = 10000;

std::string reasonOf(int error) {
    return std::strerror(error);
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

// The value of `name` in a user-dirs.dirs file: a double-quoted path that is absolute or
// starts with $HOME, with backslash escapes. Nothing when absent or in another form.
std::optional<fs::path> userDir(const fs::path& file, const std::string& name,
                                const fs::path& home) {
    std::ifstream in(file);
    std::string line;
    std::optional<fs::path> found;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, name.size(), name) != 0) {
            continue;
        }
        std::size_t at = start + name.size();
        if (line.compare(at, 2, "=\"") != 0) {
            continue;
        }
        at += 2;
        std::string value;
        bool closed = false;
        for (; at < line.size(); ++at) {
            if (line[at] == '\\' && at + 1 < line.size()) {
                value += line[++at];
            } else if (line[at] == '"') {
                closed = true;
                break;
            } else {
                value += line[at];
            }
        }
        if (!closed) {
            continue;
        }
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            found = home / value.substr(std::min<std::size_t>(value.size(), 6));
        } else if (value.starts_with('/')) {
            found = fs::path(value);
        }
        // The last assignment wins, as when the file is sourced by a shell.
    }
    return found;
}

// A file descriptor closed when the owner goes.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and answers the error of the close (0 when fine).
    int close() {
        const int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

struct PngSink {
    int fd;
    int error = 0;
};

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<PngSink*>(closure);
    while (length > 0) {
        const ssize_t written = ::write(sink->fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            sink->error = errno;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return CAIRO_STATUS_SUCCESS;
}

// Writes the PNG into an open file and flushes it to the disk; answers the error (0 when fine).
int writePng(int fd, const StillPicture& picture) {
    const int stride = picture.width * 4;
    // cairo reads the pixels only; the cast is its interface's, not a write.
    auto* data =
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.pixels.data()));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        data, CAIRO_FORMAT_RGB24, picture.width, picture.height, stride);
    PngSink sink{fd};
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, writeToFile, &sink);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        return sink.error != 0 ? sink.error : EIO;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Moves the finished file to `target` unless something is there already: EEXIST then.
int moveWithoutReplacing(const fs::path& from, const fs::path& target) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without that rename: a hard link refuses an existing name just as well.
    if (::link(from.c_str(), target.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

} // namespace

std::optional<StillPicture> DecodeStillBitmap(std::span<const std::uint8_t> bytes) {
    BITMAPINFOHEADER header{};
    if (bytes.size() < sizeof header) {
        return std::nullopt;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    const long height = header.biHeight < 0 ? -static_cast<long>(header.biHeight) : header.biHeight;
    if (header.biSize < sizeof header || header.biBitCount != 24 ||
        header.biCompression != BI_RGB || header.biWidth <= 0 || header.biWidth > kMostSide ||
        height <= 0 || height > kMostSide || header.biSize > bytes.size()) {
        return std::nullopt;
    }
    const std::size_t width = static_cast<std::size_t>(header.biWidth);
    const std::size_t stride = (width * 3 + 3) & ~std::size_t{3};
    const std::size_t rows = static_cast<std::size_t>(height);
    if (bytes.size() - header.biSize < stride * rows) {
        return std::nullopt;
    }
    StillPicture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(rows);
    picture.pixels.resize(width * rows);
    const bool bottomUp = header.biHeight > 0;
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* row =
            bytes.data() + header.biSize + stride * (bottomUp ? rows - 1 - y : y);
        std::uint32_t* out = picture.pixels.data() + width * y;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* bgr = row + x * 3;
            out[x] =
                0xFF000000u | (std::uint32_t{bgr[2]} << 16) | (std::uint32_t{bgr[1]} << 8) | bgr[0];
        }
    }
    return picture;
}

fs::path PicturesFolder() {
    const fs::path home = homeFolder();
    fs::path config = home / ".config";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        config = xdg;
    }
    if (auto pictures = userDir(config / "user-dirs.dirs", "XDG_PICTURES_DIR", home)) {
        return *pictures;
    }
    return home / "Pictures";
}

std::string StillFileName(std::time_t when, int number) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("Vistrel-") + stamp;
    if (number >= 2) {
        name.append("-").append(std::to_string(number));
    }
    return name + ".png";
}

StillSaveResult SaveStillPng(const fs::path& folder, const StillPicture& picture,
                             std::time_t when) {
    StillSaveResult result;
    result.folder = folder;
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        result.error = made.message();
        return result;
    }
    std::string temporary = (folder / ".Vistrel-XXXXXX.part").string();
    FileDescriptor file(::mkstemps(temporary.data(), 5));
    if (file.get() < 0) {
        result.error = reasonOf(errno);
        return result;
    }
    // Readable by others as pictures usually are; mkstemp makes it the owner's alone.
    ::fchmod(file.get(), 0644);
    int error = writePng(file.get(), picture);
    if (const int closed = file.close(); error == 0) {
        error = closed;
    }
    for (int number = 1; error == 0 && number <= kMostNumbers; ++number) {
        const fs::path target = folder / StillFileName(when, number);
        const int moved = moveWithoutReplacing(temporary, target);
        if (moved == 0) {
            result.file = target;
            return result;
        }
        if (moved != EEXIST) {
            error = moved;
        }
    }
    ::unlink(temporary.c_str());
    result.error = reasonOf(error != 0 ? error : EEXIST);
    return result;
}
