// One hive file on disk and the tree last read from it. Reads notice other processes' changes
// by a stat check; every change is made under a lock file, on the latest contents, and lands
// by writing a temporary file and renaming it over the hive, so a crash leaves the old or the
// new file. Every file written ends with a trailer that proves it whole (registry/hive_seal.h).
// A damaged file is reported once and never written over; so is a file or a root that another
// user could have placed. A file of the earlier format is sealed by the first read.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

#include "registry/hive_tree.h"
#include "win/windef.h"

namespace platform::registry {

class HiveFile {
  public:
    // The file is 0600 whatever the umask. ownFolder: its folder, made on the first write, is
    // 0700 (the users' folder). root: the platform root it lies in, which must be trusted too.
    HiveFile(std::filesystem::path file, bool ownFolder, std::filesystem::path root);

    // Brings tree() up to date with the file: ERROR_SUCCESS, ERROR_BADDB for a damaged or
    // oversized file, ERROR_ACCESS_DENIED for one that cannot be read or trusted (each reported
    // on stderr once).
    LSTATUS refresh();
    const hive::Key& tree() const { return tree_; }

    struct Change {
        LSTATUS status = ERROR_SUCCESS;
        bool changed = false;
    };
    // Runs change on the latest tree while holding the hive's lock file, and writes the file
    // when change succeeded and changed something. A change that would make the file larger
    // than a hive may be fails with ERROR_NO_SYSTEM_RESOURCES and is forgotten.
    LSTATUS update(const std::function<Change(hive::Key&)>& change);

    // Whether this process may replace the file. A file without any write permission bit
    // counts as read-only even for root, so that a hive can be protected by chmod.
    bool writable() const;

    const std::filesystem::path& file() const { return file_; }

  private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        long long ctimeNs = 0; // a change of owner or mode is a reason to look again
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const struct stat& st);

    LSTATUS load();
    LSTATUS write();
    // Keeps an empty tree and the line that says why; report() prints it once.
    void refuse(LSTATUS status, std::string line);
    LSTATUS report();
    LSTATUS checkRoot();
    void sealLegacy();
    void removeStaleTemp();

    std::filesystem::path file_;
    bool ownFolder_;
    std::filesystem::path root_;
    hive::Key tree_;
    std::optional<Stamp> loaded_; // what tree_ was read from; empty: read again
    std::string refusal_;         // the report line of a refused file, empty when sound
    LSTATUS refusalStatus_ = ERROR_SUCCESS;
    bool refusalReported_ = false;
    bool legacy_ = false;   // tree_ came from a file of the earlier format
    bool updating_ = false; // inside update(), which holds the lock
};

} // namespace platform::registry
