// The registry of the process: its two hives under the platform root, what an HKEY stands for,
// and the path rules shared by the Reg* calls.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kernel/handles.h"
#include "registry/hive_file.h"
#include "registry/key_path.h"
#include "win/registry.h"

namespace platform::registry {

enum class HiveId { Machine, User };

// What a key handle stands for. Keys are found again by path at every call, so a handle
// follows changes that other processes make, and a deleted key answers ERROR_KEY_DELETED.
struct KeyRef {
    HiveId hive = HiveId::Machine;
    std::vector<std::string> path; // from the hive's top key
    REGSAM access = 0;
    // A predefined root, or it opened again: it stands even while its path is missing, and
    // the first write creates the path (HKEY_CLASSES_ROOT before "Software\Classes" exists).
    bool root = false;
};

class KeyObject : public KernelObject {
  public:
    explicit KeyObject(KeyRef ref) : ref(std::move(ref)) {}
    const KeyRef ref;
};

class Registry {
  public:
    Registry();
    // Held around every call: the hives and their trees belong to it.
    std::mutex& mutex() { return mutex_; }
    HiveFile& hive(HiveId id);
    // Drops what was loaded; the next call reads the hives of the current root.
    void forget();

  private:
    std::mutex mutex_;
    std::unique_ptr<HiveFile> machine_;
    std::unique_ptr<HiveFile> user_;
};

Registry& registry();

// The key a handle stands for, or nothing when it is none.
std::optional<KeyRef> resolve(HKEY key);
HKEY newHandle(KeyRef ref);

// The rights a request asks for, with MAXIMUM_ALLOWED and the generic rights made specific.
REGSAM specificRights(REGSAM desired, bool writableHive);
bool asksToWrite(REGSAM rights);

// The error for a key that its handle's path no longer reaches: a root that stands while
// missing answers as an empty key would (rootAnswer); any other key was deleted.
inline LSTATUS missingKey(const KeyRef& ref, LSTATUS rootAnswer) {
    return ref.root ? rootAnswer : ERROR_KEY_DELETED;
}
// The key of ref for a change, creating the path of a root on the way; null when deleted.
hive::Key* keyForWrite(hive::Key& tree, const KeyRef& ref);

// Runs read(tree, hive) on the up-to-date tree of ref's hive, under the registry's lock.
template <class Read> LSTATUS readHive(const KeyRef& ref, Read read) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex());
    HiveFile& hive = reg.hive(ref.hive);
    if (LSTATUS status = hive.refresh(); status != ERROR_SUCCESS) {
        return status;
    }
    return read(hive.tree(), hive);
}

// Runs change on the latest tree of ref's hive and writes the hive when it changed.
inline LSTATUS changeHive(const KeyRef& ref,
                          const std::function<HiveFile::Change(hive::Key&)>& change) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex());
    return reg.hive(ref.hive).update(change);
}

} // namespace platform::registry
