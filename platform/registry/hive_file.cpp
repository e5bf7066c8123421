#include "registry/hive_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/unique_fd.h"
#include "platform/root.h"
#include "platform/trust.h"
#include "registry/hive_limits.h"
#include "registry/hive_seal.h"
#include "registry/hive_text.h"
#include "win/registry.h"

namespace platform::registry {
namespace {

constexpr mode_t kFileMode = 0600;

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

bool lockExclusive(int fd, int flags) {
    while (::flock(fd, LOCK_EX | flags) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

HiveFile::HiveFile(std::filesystem::path file, bool ownFolder, std::filesystem::path root)
    : file_(std::move(file)), ownFolder_(ownFolder), root_(std::move(root)) {}

HiveFile::Stamp HiveFile::stampOf(const struct stat& st) {
    const auto ns = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    return Stamp{true, st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

void HiveFile::refuse(LSTATUS status, std::string line) {
    if (line != refusal_) {
        refusalReported_ = false;
    }
    refusal_ = std::move(line);
    refusalStatus_ = status;
    tree_ = hive::Key();
    legacy_ = false;
}

LSTATUS HiveFile::report() {
    if (!refusalReported_) {
        std::fprintf(stderr, "%s\n", refusal_.c_str());
        refusalReported_ = true;
    }
    return refusalStatus_;
}

LSTATUS HiveFile::checkRoot() {
    if (root_.empty()) {
        refuse(ERROR_ACCESS_DENIED, "vistrel: no platform root: neither VISTREL_ROOT, "
                                    "XDG_DATA_HOME, HOME nor the password database names a "
                                    "home folder; set VISTREL_ROOT");
    } else if (std::string problem = trustProblem(root_, Trust::OwnerOnly); !problem.empty()) {
        refuse(ERROR_ACCESS_DENIED, std::move(problem));
    } else {
        return ERROR_SUCCESS;
    }
    loaded_.reset(); // read the file again once the root is mended
    return report();
}

LSTATUS HiveFile::refresh() {
    if (LSTATUS status = checkRoot(); status != ERROR_SUCCESS) {
        return status;
    }
    if (!loaded_) {
        removeStaleTemp();
    }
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
            refusal_.clear();
            legacy_ = false;
            loaded_ = now;
        }
        if (legacy_ && !updating_) {
            sealLegacy();
        }
    }
    if (!refusal_.empty()) {
        return report();
    }
    return ERROR_SUCCESS;
}

LSTATUS HiveFile::load() {
    const std::string name = file_.string();
    if (std::string problem = trustProblem(file_, Trust::OwnerOnly); !problem.empty()) {
        refuse(ERROR_ACCESS_DENIED, std::move(problem));
        loaded_.reset();
        return report();
    }
    UniqueFd fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        return errorOf(errno);
    }
    if (static_cast<std::size_t>(st.st_size) > hive::kMaxHiveBytes) {
        refuse(ERROR_BADDB, "registry: the hive file " + name + " is " +
                                std::to_string(st.st_size) + " bytes, more than the " +
                                std::to_string(hive::kMaxHiveBytes >> 20) +
                                " MiB a hive may hold; it is not read and left as it is");
        loaded_ = stampOf(st);
        return ERROR_SUCCESS;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (text.size() <= hive::kMaxHiveBytes) {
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
    const hive::Unsealed unsealed = hive::unseal(text);
    hive::Key tree;
    refusalReported_ = false; // each damaged version of the file is reported
    if (!unsealed.problem.empty()) {
        refuse(ERROR_BADDB, "registry: the hive file " + name + " is damaged: " + unsealed.problem +
                                " (the file is left as it is)");
    } else if (auto error = hive::parse(unsealed.body, unsealed.header, tree)) {
        refuse(ERROR_BADDB, "registry: the hive file " + name + " is damaged at line " +
                                std::to_string(error->line) + ": " + error->message +
                                " (the file is left as it is)");
    } else {
        tree_ = std::move(tree);
        refusal_.clear();
        legacy_ = unsealed.legacy;
    }
    loaded_ = stampOf(st);
    return ERROR_SUCCESS;
}

void HiveFile::sealLegacy() {
    if (writable()) {
        // Failing leaves the file as it was, still readable; the next read tries again.
        update([this](hive::Key&) { return Change{ERROR_SUCCESS, legacy_}; });
    }
}

void HiveFile::removeStaleTemp() {
    const std::string temp = file_.string() + ".tmp";
    if (::access(temp.c_str(), F_OK) != 0) {
        return;
    }
    // A writer holds the lock while its temporary file exists; without a lock holder the file
    // is what a killed writer left.
    UniqueFd lock(::open((file_.string() + ".lock").c_str(), O_RDONLY | O_CLOEXEC));
    if (!lock || lockExclusive(lock.get(), LOCK_NB)) {
        ::unlink(temp.c_str());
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
    if (LSTATUS status = checkRoot(); status != ERROR_SUCCESS) {
        return status;
    }
    if (!writable()) {
        return ERROR_ACCESS_DENIED;
    }
    if (ownFolder_) {
        createPrivateFolders(file_.parent_path());
    }
    const std::string lockPath = file_.string() + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, kFileMode));
    if (!lock) {
        return errorOf(errno);
    }
    if (!lockExclusive(lock.get(), 0)) {
        return errorOf(errno);
    }
    struct Updating {
        bool& flag;
        explicit Updating(bool& f) : flag(f) { flag = true; }
        ~Updating() { flag = false; }
    } updating(updating_);
    // Under the lock no other writer is busy: a temporary file now is a killed writer's.
    ::unlink((file_.string() + ".tmp").c_str());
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
    const std::string temp = file_.string() + ".tmp";
    const std::string text = hive::seal(hive::format(tree_, hive::kHiveHeader));
    if (text.size() > hive::kMaxHiveBytes) {
        return ERROR_NO_SYSTEM_RESOURCES;
    }
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode));
    struct stat st {};
    if (!fd || ::fchmod(fd.get(), kFileMode) != 0 || !writeAll(fd.get(), text) ||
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
    legacy_ = false;
    return ERROR_SUCCESS;
}

} // namespace platform::registry
