// One hive file on disk and the tree last read from it. Reads notice other processes' changes
// by a stat check; every change is made under a lock file, on the latest contents, and lands
// by writing a temporary file and renaming it over the hive, so a crash leaves the old or the
// new file. A damaged file is reported once and never written over.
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
    // ownerOnly: the file is 0600 and its folder 0700 (a user's hive).
    HiveFile(std::filesystem::path file, bool ownerOnly);

    // Brings tree() up to date with the file: ERROR_SUCCESS, ERROR_BADDB for a damaged file
    // (reported on stderr once), ERROR_ACCESS_DENIED for one that cannot be read.
    LSTATUS refresh();
    const hive::Key& tree() const { return tree_; }

    struct Change {
        LSTATUS status = ERROR_SUCCESS;
        bool changed = false;
    };
    // Runs change on the latest tree while holding the hive's lock file, and writes the file
    // when change succeeded and changed something.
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
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const struct stat& st);

    LSTATUS load();
    LSTATUS write();
    void reportDamage();

    std::filesystem::path file_;
    bool ownerOnly_;
    hive::Key tree_;
    std::optional<Stamp> loaded_; // what tree_ was read from; empty: read again
    std::string damage_;          // the report line of a damaged file, empty when sound
    bool damageReported_ = false;
};

} // namespace platform::registry
