#include "registry/hive_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/unique_fd.h"
#include "registry/hive_text.h"
#include "win/registry.h"

namespace platform::registry {
namespace {

LSTATUS errorOf(int error) {
    return error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED
                                                               : ERROR_REGISTRY_IO_FAILED;
}

bool canWrite(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

HiveFile::HiveFile(std::filesystem::path file, bool ownerOnly)
    : file_(std::move(file)), ownerOnly_(ownerOnly) {}

HiveFile::Stamp HiveFile::stampOf(const struct stat& st) {
    return Stamp{true, st.st_dev, st.st_ino, st.st_size,
                 static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

LSTATUS HiveFile::refresh() {
    struct stat st {};
    Stamp now;
    if (::stat(file_.c_str(), &st) == 0) {
        now = stampOf(st);
    } else if (errno != ENOENT) {
        return errorOf(errno);
    }
    if (loaded_ != now) {
        if (now.exists) {
            if (LSTATUS status = load(); status != ERROR_SUCCESS) {
                return status;
            }
        } else {
            tree_ = hive::Key();
            damage_.clear();
            loaded_ = now;
        }
    }
    if (!damage_.empty()) {
        reportDamage();
        return ERROR_BADDB;
    }
    return ERROR_SUCCESS;
}

LSTATUS HiveFile::load() {
    UniqueFd fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        return errorOf(errno);
    }
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errorOf(errno);
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    hive::Key tree;
    if (auto error = hive::parse(text, hive::kHiveHeader, tree)) {
        tree_ = hive::Key();
        damage_ = "registry: the hive file " + file_.string() + " is damaged at line " +
                  std::to_string(error->line) + ": " + error->message +
                  " (the file is left as it is)";
        damageReported_ = false;
    } else {
        tree_ = std::move(tree);
        damage_.clear();
    }
    loaded_ = stampOf(st);
    return ERROR_SUCCESS;
}

void HiveFile::reportDamage() {
    if (!damageReported_) {
        std::fprintf(stderr, "%s\n", damage_.c_str());
        damageReported_ = true;
    }
}

bool HiveFile::writable() const {
    std::error_code ignored;
    if (std::filesystem::exists(file_, ignored)) {
        return canWrite(file_) && canWrite(file_.parent_path());
    }
    // The folder of a user's hive may not exist yet; then its parent must take it.
    auto dir = file_.parent_path();
    if (!std::filesystem::exists(dir, ignored)) {
        dir = dir.parent_path();
    }
    return canWrite(dir);
}

LSTATUS HiveFile::update(const std::function<Change(hive::Key&)>& change) {
    if (!writable()) {
        return ERROR_ACCESS_DENIED;
    }
    const mode_t mode = ownerOnly_ ? 0600 : 0644;
    if (ownerOnly_) {
        const auto dir = file_.parent_path();
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            return errorOf(errno);
        }
        ::chmod(dir.c_str(), 0700);
    }
    const std::string lockPath = file_.string() + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, mode));
    if (!lock) {
        return errorOf(errno);
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return errorOf(errno);
        }
    }
    if (LSTATUS status = refresh(); status != ERROR_SUCCESS) {
        return status;
    }
    const Change result = change(tree_);
    if (result.status != ERROR_SUCCESS || !result.changed) {
        return result.status;
    }
    const LSTATUS status = write();
    if (status != ERROR_SUCCESS) {
        // The tree is ahead of the file now: read the file again next time.
        loaded_.reset();
    }
    return status;
}

LSTATUS HiveFile::write() {
    const mode_t mode = ownerOnly_ ? 0600 : 0644;
    const std::string temp = file_.string() + ".tmp";
    const std::string text = hive::format(tree_, hive::kHiveHeader);
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    struct stat st {};
    if (!fd || ::fchmod(fd.get(), mode) != 0 || !writeAll(fd.get(), text) ||
        ::fsync(fd.get()) != 0 || ::fstat(fd.get(), &st) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return errorOf(error);
    }
    fd.reset();
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return errorOf(error);
    }
    // The rename itself must reach the disk too.
    if (UniqueFd dir(::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        dir) {
        ::fsync(dir.get());
    }
    loaded_ = stampOf(st);
    return ERROR_SUCCESS;
}

} // namespace platform::registry
