// The Reg* calls on values: query, set, enumerate, delete. Data is kept exactly as given.
#include <cstring>

#include "registry/registry.h"

using platform::registry::HiveFile;
namespace hive = platform::hive;
namespace reg = platform::registry;

namespace {

// The longest value name RegSetValueExA accepts. A longer name is refused with
// ERROR_INVALID_PARAMETER before any hive is touched.
constexpr std::size_t kMaxValueName = 16383;

// Hands out a value's type and bytes as RegQueryValueExA does: with no buffer only the size;
// with one too small ERROR_MORE_DATA and the size needed.
LSTATUS copyValue(const hive::Value& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    // The type is written before any size check, so the caller learns the type even when the
    // answer is ERROR_MORE_DATA.
    if (type != nullptr) {
        *type = value.type;
    }
    // With no size pointer there is nowhere to report the bytes, so the call succeeds after
    // handing out at most the type.
    if (dataSize == nullptr) {
        return ERROR_SUCCESS;
    }
    const auto stored = static_cast<DWORD>(value.data.size());
    // With no buffer only the length is reported. For a 12-byte value, data == nullptr sets
    // *dataSize to 12 so the caller can size its next call.
    if (data != nullptr) {
        // An 8-byte buffer for a 12-byte value sets *dataSize to 12 and copies nothing.
        if (*dataSize < stored) {
            *dataSize = stored;
            return ERROR_MORE_DATA;
        }
        // Exactly the stored bytes are copied. No terminator is added, even for string types.
        std::memcpy(data, value.data.data(), stored);
    }
    *dataSize = stored;
    return ERROR_SUCCESS;
}

} // namespace

extern "C" {

PLATFORM_API LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                      LPBYTE data, LPDWORD dataSize) {
    // Predefined roots and opened key handles both resolve to a KeyRef; anything else is an
    // invalid handle.
    const auto ref = reg::resolve(key);
    if (!ref) {
        return ERROR_INVALID_HANDLE;
    }
    // A buffer without a size pointer could not be bounded, so it is refused just as a non-null
    // reserved argument is.
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    // The check uses the rights recorded in the handle's KeyRef, not anything stored in the hive.
    if ((ref->access & KEY_QUERY_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    // The key is found again by path on the refreshed tree, inside the lock. A key deleted since
    // its handle was opened answers ERROR_KEY_DELETED, unless it is a root.
    return reg::readHive(*ref, [&](const hive::Key& tree, HiveFile&) -> LSTATUS {
        const hive::Key* at = tree.find(ref->path);
        if (at == nullptr) {
            return reg::missingKey(*ref, ERROR_FILE_NOT_FOUND);
        }
        // A null name reads the key's unnamed value, which is kept under the empty name.
        const hive::Value* value = at->value(valueName != nullptr ? valueName : "");
        return value == nullptr ? ERROR_FILE_NOT_FOUND : copyValue(*value, type, data, dataSize);
    });
}

// The reserved argument is not checked here, unlike in RegQueryValueExA.
PLATFORM_API LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                                    DWORD dataSize) {
    const auto ref = reg::resolve(key);
    if (!ref) {
        return ERROR_INVALID_HANDLE;
    }
    const std::string name = valueName != nullptr ? valueName : "";
    // Null data with size 0 stores an empty value; null data with a nonzero size is refused.
    if ((data == nullptr && dataSize > 0) || name.size() > kMaxValueName) {
        return ERROR_INVALID_PARAMETER;
    }
    if ((ref->access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    // The bytes are copied before the hive lock is taken. With null data the string is empty
    // whatever dataSize says.
    std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? dataSize : 0);
    return reg::changeHive(*ref, [&](hive::Key& tree) -> HiveFile::Change {
        // keyForWrite builds the missing path of a root, so a value can be set under
        // HKEY_CLASSES_ROOT before Software\Classes exists.
        hive::Key* at = reg::keyForWrite(tree, *ref);
        if (at == nullptr) {
            return {ERROR_KEY_DELETED, false};
        }
        // Writing what is already there leaves the file alone.
        if (const hive::Value* old = at->value(name);
            old != nullptr && old->type == type && old->data == bytes) {
            return {ERROR_SUCCESS, false};
        }
        at->setValue(name, type, std::move(bytes));
        return {ERROR_SUCCESS, true};
    });
}

PLATFORM_API LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize,
                                   LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    const auto ref = reg::resolve(key);
    if (!ref) {
        return ERROR_INVALID_HANDLE;
    }
    // Unlike the query, enumeration requires both a name buffer and its size.
    if (name == nullptr || nameSize == nullptr || reserved != nullptr ||
        (data != nullptr && dataSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    if ((ref->access & KEY_QUERY_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    return reg::readHive(*ref, [&](const hive::Key& tree, HiveFile&) -> LSTATUS {
        const hive::Key* at = tree.find(ref->path);
        if (at == nullptr) {
            return reg::missingKey(*ref, ERROR_NO_MORE_ITEMS);
        }
        // Enumeration ends at values().size(): with three values, index 3 answers
        // ERROR_NO_MORE_ITEMS.
        if (index >= at->values().size()) {
            return ERROR_NO_MORE_ITEMS;
        }
        const hive::Value& value = at->values()[index];
        // On input *nameSize counts the terminator, so a 5-character name needs 6. On success it
        // is set to 5; on ERROR_MORE_DATA it is left unchanged.
        if (value.name.size() + 1 > *nameSize) {
            return ERROR_MORE_DATA;
        }
        std::memcpy(name, value.name.data(), value.name.size());
        name[value.name.size()] = '\0';
        *nameSize = static_cast<DWORD>(value.name.size());
        // The name is already written when the data copy reports ERROR_MORE_DATA.
        return copyValue(value, type, data, dataSize);
    });
}

PLATFORM_API LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
    const auto ref = reg::resolve(key);
    if (!ref) {
        return ERROR_INVALID_HANDLE;
    }
    // Deleting needs KEY_SET_VALUE, the same right as setting.
    if ((ref->access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    const std::string name = valueName != nullptr ? valueName : "";
    return reg::changeHive(*ref, [&](hive::Key& tree) -> HiveFile::Change {
        hive::Key* at = tree.find(ref->path);
        if (at == nullptr) {
            return {reg::missingKey(*ref, ERROR_FILE_NOT_FOUND), false};
        }
        // Only an actual removal marks the hive changed. A missing value answers
        // ERROR_FILE_NOT_FOUND and the file is not rewritten.
        return at->removeValue(name) ? HiveFile::Change{ERROR_SUCCESS, true}
                                     : HiveFile::Change{ERROR_FILE_NOT_FOUND, false};
    });
}

} // extern "C"
