/*
 * Maps HKEY values onto paths in two hive files, one for the machine and one for the user, kept
 * under the platform root. resolve turns a predefined root constant or a KeyObject from the handle
 * table into a KeyRef, and newHandle stores a KeyRef as a new handle. Registry opens each HiveFile
 * on first use and drops both when the root changes, so later calls read the new root's files.
 * specificRights and asksToWrite turn a requested access mask into key rights, and keyForWrite
 * finds the key a change applies to, building a root's missing path.
 */
#include "registry/registry.h"

#include <cstdint>
#include <pwd.h>
#include <unistd.h>

#include "kernel/instance.h"
#include "platform/root.h"
#include "registry/hive_text.h"

namespace platform::registry {
namespace {

// Generic access bits, which specificRights expands into KEY_READ, KEY_WRITE or KEY_ALL_ACCESS.
constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
// Any one of these bits makes asksToWrite true.
constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE_ACCESS | WRITE_DAC | WRITE_OWNER;

// The login name of the user this process runs for, safe as a file name.
std::string loginName() {
    std::string name;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_name) {
        name = entry->pw_name;
    }
    // A name that is empty, a dot entry or contains a slash would break the users path. It is
    // replaced by the numeric uid, e.g. "uid1000".
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        name = "uid" + std::to_string(::geteuid());
    }
    return name;
}

} // namespace

Registry::Registry() {
    // After a root change, handles keep their paths but are looked up again in the new root's
    // hives.
    onRootChange([] { registry().forget(); });
}

HiveFile& Registry::hive(HiveId id) {
    // Any id other than Machine selects the user slot.
    auto& slot = id == HiveId::Machine ? machine_ : user_;
    if (!slot) {
        const auto root = rootDirectory();
        if (id == HiveId::Machine) {
            slot = std::make_unique<HiveFile>(root / "machine.hive", false, root);
        } else {
            // With the fallback name, the user hive becomes users/uid1000.hive. hive() takes no
            // lock itself: readHive and changeHive hold mutex() around it.
            slot = std::make_unique<HiveFile>(root / "users" / (loginName() + ".hive"), true, root);
        }
    }
    return *slot;
}

void Registry::forget() {
    // Unlike hive(), forget takes the lock itself.
    std::lock_guard lock(mutex_);
    machine_.reset();
    user_.reset();
}

Registry& registry() {
    return service<Registry>();
}

std::optional<KeyRef> resolve(HKEY key) {
    const auto value = reinterpret_cast<std::uintptr_t>(key);
    const auto high = static_cast<std::uint64_t>(value) >> 32;
    const auto low = static_cast<std::uint32_t>(value);
    // Predefined roots arrive zero- or sign-extended, as 32-bit records carry them.
    if ((high == 0 || high == 0xFFFFFFFFu) && (low & 0xFFFFFFF0u) == 0x80000000u) {
        KeyRef ref;
        // A root carries full access whatever the caller asked for.
        ref.access = KEY_ALL_ACCESS;
        ref.root = true;
        switch (low) {
        case 0x80000000u:
            // This root is the Software\Classes key of the machine hive.
            ref.path = {"Software", "Classes"};
            return ref;
        case 0x80000001u:
            // This root is the top key of the user hive.
            ref.hive = HiveId::User;
            return ref;
        case 0x80000002u:
            // This root is the top key of the machine hive, with an empty path.
            return ref;
        default:
            return std::nullopt;
        }
    }
    // Any other value must name a KeyObject in the handle table; otherwise nothing is returned.
    if (auto object = handles().getAs<KeyObject>(key)) {
        return object->ref;
    }
    return std::nullopt;
}

HKEY newHandle(KeyRef ref) {
    return static_cast<HKEY>(handles().insert(std::make_shared<KeyObject>(std::move(ref))));
}

REGSAM specificRights(REGSAM desired, bool writableHive) {
    // Generic, MAXIMUM_ALLOWED and WOW64 bits are removed, then replaced by specific rights. For
    // example, kGenericRead | KEY_SET_VALUE gives KEY_READ | KEY_SET_VALUE.
    REGSAM rights = desired & ~(kGenericRead | kGenericWrite | kGenericAll | MAXIMUM_ALLOWED |
                                KEY_WOW64_32KEY | KEY_WOW64_64KEY);
    if (desired & kGenericRead) {
        rights |= KEY_READ;
    }
    if (desired & kGenericWrite) {
        rights |= KEY_WRITE;
    }
    if (desired & kGenericAll) {
        rights |= KEY_ALL_ACCESS;
    }
    if (desired & MAXIMUM_ALLOWED) {
        // MAXIMUM_ALLOWED grants full access only on a writable hive, and read access otherwise.
        rights |= writableHive ? KEY_ALL_ACCESS : KEY_READ;
    }
    return rights;
}

bool asksToWrite(REGSAM rights) {
    return (rights & kWriteRights) != 0;
}

hive::Key* keyForWrite(hive::Key& tree, const KeyRef& ref) {
    if (hive::Key* key = tree.find(ref.path)) {
        return key;
    }
    // A key that is not a root and whose path no longer exists counts as deleted.
    if (!ref.root) {
        return nullptr;
    }
    hive::Key* key = &tree;
    for (const auto& name : ref.path) {
        // Each name of the path is added or followed in turn, starting from the top key.
        key = &key->addSubkey(name);
    }
    return key;
}

} // namespace platform::registry
