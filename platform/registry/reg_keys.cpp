// The Reg* calls on keys: open, create, close, delete, enumerate subkeys.
#include <cstring>

#include "registry/registry.h"

using platform::registry::HiveFile;
using platform::registry::KeyRef;
namespace hive = platform::hive;
namespace reg = platform::registry;

namespace {

// With one reference extended from the other by appendPath, equal length means the subkey path
// added no names.
bool sameLength(const KeyRef& a, const KeyRef& b) {
    return a.path.size() == b.path.size();
}

} // namespace

extern "C" {

// Appends the subkey path to the handle's path and, while the hive is read, opens a new handle at
// the result.
PLATFORM_API LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const auto parent = reg::resolve(key);
    if (!parent) {
        return ERROR_INVALID_HANDLE;
    }
    KeyRef ref = *parent;
    if (LSTATUS status = reg::appendPath(subKey, ref.path); status != ERROR_SUCCESS) {
        return status;
    }
    // ref.root stays true only when no names were added to a root handle, as with a null or empty
    // subKey.
    ref.root = parent->root && sameLength(ref, *parent);
    return reg::readHive(ref, [&](const hive::Key& tree, HiveFile& file) -> LSTATUS {
        // A root is never looked up in the tree. When the target is missing, the answer depends on
        // whether the handle's own key still exists; for a vanished parent, missingKey decides.
        if (!ref.root && tree.find(ref.path) == nullptr) {
            return tree.find(parent->path) == nullptr
                       ? reg::missingKey(*parent, ERROR_FILE_NOT_FOUND)
                       : ERROR_FILE_NOT_FOUND;
        }
        const bool writable = file.writable();
        ref.access = reg::specificRights(desired, writable);
        // A request for write rights on a hive that is not writable fails with no handle made.
        if (reg::asksToWrite(ref.access) && !writable) {
            return ERROR_ACCESS_DENIED;
        }
        *result = reg::newHandle(ref);
        return ERROR_SUCCESS;
    });
}

// The registry mutex is held from the refresh until the new handle exists, so the existence test
// and the creation see the same state.
PLATFORM_API LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM desired,
                                     const SECURITY_ATTRIBUTES*, PHKEY result,
                                     LPDWORD disposition) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const auto parent = reg::resolve(key);
    if (!parent) {
        return ERROR_INVALID_HANDLE;
    }
    KeyRef ref = *parent;
    if (LSTATUS status = reg::appendPath(subKey, ref.path); status != ERROR_SUCCESS) {
        return status;
    }
    ref.root = parent->root && sameLength(ref, *parent);

    auto& registry = reg::registry();
    std::lock_guard lock(registry.mutex());
    HiveFile& file = registry.hive(ref.hive);
    if (LSTATUS status = file.refresh(); status != ERROR_SUCCESS) {
        return status;
    }
    const bool writable = file.writable();
    ref.access = reg::specificRights(desired, writable);
    if (reg::asksToWrite(ref.access) && !writable) {
        return ERROR_ACCESS_DENIED;
    }
    bool created = false;
    // Only a missing target needs a change; an existing key is opened with no test of the parent's
    // KEY_CREATE_SUB_KEY right.
    if (!ref.root && file.tree().find(ref.path) == nullptr) {
        if (!parent->root && file.tree().find(parent->path) == nullptr) {
            return ERROR_KEY_DELETED;
        }
        if ((parent->access & KEY_CREATE_SUB_KEY) == 0) {
            return ERROR_ACCESS_DENIED;
        }
        const LSTATUS status = file.update([&](hive::Key& tree) -> HiveFile::Change {
            // The parent is found again inside the update; if it is gone by then, the update fails
            // with ERROR_KEY_DELETED.
            hive::Key* at = reg::keyForWrite(tree, *parent);
            if (at == nullptr) {
                return {ERROR_KEY_DELETED, false};
            }
            // Creates each name below the parent in turn, and created turns true at the first one
            // not found. With parent Software and subKey A\B where only A exists, A is reused and
            // B is new. The hive is reported as changed only when something was created.
            for (std::size_t i = parent->path.size(); i < ref.path.size(); ++i) {
                created = created || at->subkey(ref.path[i]) == nullptr;
                at = &at->addSubkey(ref.path[i]);
            }
            return {ERROR_SUCCESS, created};
        });
        if (status != ERROR_SUCCESS) {
            return status;
        }
    }
    if (disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    *result = reg::newHandle(ref);
    return ERROR_SUCCESS;
}

// Only key objects are removed from the handle table; any other handle that resolves is a
// predefined root.
PLATFORM_API LSTATUS RegCloseKey(HKEY key) {
    if (platform::handles().getAs<reg::KeyObject>(key)) {
        platform::handles().remove(key);
        return ERROR_SUCCESS;
    }
    // Closing a predefined root does nothing, as on Windows.
    return reg::resolve(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

PLATFORM_API LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    const auto parent = reg::resolve(key);
    if (!parent) {
        return ERROR_INVALID_HANDLE;
    }
    if (subKey == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    KeyRef target = *parent;
    if (LSTATUS status = reg::appendPath(subKey, target.path); status != ERROR_SUCCESS) {
        return status;
    }
    // A root cannot go; deleting through a handle is a change, so it needs a right to change.
    if ((parent->root && sameLength(target, *parent)) || target.path.empty() ||
        (parent->access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE_ACCESS)) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    // The existence checks and the removal run inside the change, on the tree as it stands then.
    return reg::changeHive(target, [&](hive::Key& tree) -> HiveFile::Change {
        if (tree.find(parent->path) == nullptr) {
            return {reg::missingKey(*parent, ERROR_FILE_NOT_FOUND), false};
        }
        const hive::Key* doomed = tree.find(target.path);
        if (doomed == nullptr) {
            return {ERROR_FILE_NOT_FOUND, false};
        }
        // As on Windows, a key with subkeys must be emptied first.
        if (!doomed->subkeys().empty()) {
            return {ERROR_ACCESS_DENIED, false};
        }
        // target.path holds at least one name here, and its parent exists because the target was
        // found below it, so find(above) is not null.
        std::vector<std::string> above(target.path.begin(), target.path.end() - 1);
        // removeSubkey matches without regard to case, as find did for the target.
        tree.find(above)->removeSubkey(target.path.back());
        return {ERROR_SUCCESS, true};
    });
}

// Gives the subkey at index in listing order, the order addSubkey keeps. On input *nameSize counts
// the terminator, and on success it excludes it: Run needs at least 4 and sets 3.
PLATFORM_API LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD,
                                   LPSTR className, LPDWORD classSize, PFILETIME lastWriteTime) {
    const auto ref = reg::resolve(key);
    if (!ref) {
        return ERROR_INVALID_HANDLE;
    }
    // A class buffer needs a size; classSize without className is accepted and set to 0.
    if (name == nullptr || nameSize == nullptr || (className != nullptr && classSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    if ((ref->access & KEY_ENUMERATE_SUB_KEYS) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    return reg::readHive(*ref, [&](const hive::Key& tree, HiveFile&) -> LSTATUS {
        const hive::Key* at = tree.find(ref->path);
        if (at == nullptr) {
            return reg::missingKey(*ref, ERROR_NO_MORE_ITEMS);
        }
        // Any index past the last subkey, including every index for a key without subkeys, ends
        // the enumeration.
        if (index >= at->subkeys().size()) {
            return ERROR_NO_MORE_ITEMS;
        }
        const std::string& found = at->subkeys()[index]->name();
        // On ERROR_MORE_DATA, name and *nameSize are left untouched.
        if (found.size() + 1 > *nameSize) {
            return ERROR_MORE_DATA;
        }
        std::memcpy(name, found.data(), found.size());
        name[found.size()] = '\0';
        *nameSize = static_cast<DWORD>(found.size());
        // Keys carry no class and no write time here.
        if (className != nullptr && *classSize > 0) {
            className[0] = '\0';
        }
        if (classSize != nullptr) {
            *classSize = 0;
        }
        if (lastWriteTime != nullptr) {
            *lastWriteTime = FILETIME{};
        }
        return ERROR_SUCCESS;
    });
}

} // extern "C"
