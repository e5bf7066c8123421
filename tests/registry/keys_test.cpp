// Keys: names and paths, handles, enumeration, deletion, HKEY_CLASSES_ROOT and access rights.
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/root.h"
#include "registry_fixture.h"
#include "win/kernel.h"

namespace {

using regtest::OwnedKey;
using regtest::RegistryTest;

// Several tests create or open this path, and the spellings below vary its case and its ending.
constexpr const char* kParameters = "System\\CurrentControlSet\\Services\\Tessvid\\Parameters";

TEST_F(RegistryTest, PathsIgnoreCaseAndATrailingBackslash) {
    auto created = create(HKEY_LOCAL_MACHINE, kParameters);
    set(created.get(), "Initialized", REG_DWORD, dword(1));

    // Each spelling differs from the created path in case or by one trailing backslash; the value
    // name is also matched regardless of case.
    for (const char* spelling : {"System\\CurrentControlSet\\Services\\Tessvid\\Parameters\\",
                                 "SYSTEM\\currentcontrolset\\SERVICES\\tessvid\\parameters",
                                 "system\\CurrentControlSet\\Services\\Tessvid\\PARAMETERS\\"}) {
        auto key = open(HKEY_LOCAL_MACHINE, spelling, KEY_QUERY_VALUE);
        DWORD type = 0;
        std::string bytes;
        EXPECT_EQ(get(key.get(), "INITIALIZED", type, bytes), ERROR_SUCCESS) << spelling;
        EXPECT_EQ(bytes, dword(1));
    }
    // The names keep the case they were created with.
    auto services = open(HKEY_LOCAL_MACHINE, "system\\currentcontrolset\\services", KEY_READ);
    char name[32];
    DWORD size = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(services.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "Tessvid");

    OwnedKey bad;
    // A leading backslash, or an empty component between two backslashes, gives
    // ERROR_BAD_PATHNAME.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "\\System", 0, KEY_READ, bad.out()),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\\\CurrentControlSet", 0, KEY_READ, bad.out()),
        ERROR_BAD_PATHNAME);
    // One trailing backslash is allowed, not two.
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\\\", 0, KEY_READ, bad.out()),
        ERROR_BAD_PATHNAME);
}

TEST_F(RegistryTest, HandlesAreSmallValuesAndAnEmptySubkeyOpensTheSameKey) {
    auto key = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel");
    // A non-zero handle below 0x80000000 keeps its value when cut to 32 bits, and sign extension
    // leaves it unchanged.
    const auto value = reinterpret_cast<std::uintptr_t>(key.get());
    EXPECT_NE(value, 0u);
    EXPECT_LT(value, 0x80000000u);

    // An empty subkey and a null subkey both open the same key under a new handle, and writes
    // through that handle show through the original.
    for (const char* again : {"", static_cast<const char*>(nullptr)}) {
        auto same = open(key.get(), again, KEY_ALL_ACCESS);
        EXPECT_NE(same.get(), key.get());
        set(same.get(), "Through", REG_DWORD, dword(5));
        DWORD type = 0;
        std::string bytes;
        EXPECT_EQ(get(key.get(), "Through", type, bytes), ERROR_SUCCESS);
    }
    // A predefined root also arrives sign-extended, as a 32-bit record carries it.
    auto viaRecord = open(reinterpret_cast<HKEY>(LongToHandle(static_cast<LONG>(0x80000002u))),
                          "Software\\Vistrel", KEY_READ);
    EXPECT_NE(viaRecord.get(), nullptr);

    // Closing a predefined root is accepted.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    HKEY closed = key.get();
    EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    *key.out() = nullptr;
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(closed, "Through", nullptr, &type, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ErrorNumbersOfMissingKeysAndEnumeration) {
    OwnedKey missing;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParameters, 0, KEY_READ, missing.out()),
              ERROR_FILE_NOT_FOUND);
    // A failed open leaves its output handle null.
    EXPECT_EQ(missing.get(), nullptr);

    auto classKey = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Enum");
    for (const char* name : {"##?#USB#Vid_0000#one", "Second", "a-third-longer-name"}) {
        create(classKey.get(), name);
    }
    char name[200];
    DWORD size = 0;
    // The listing ignores case, so "a-third-longer-name" comes before "Second" because 'A' sorts
    // before 'S'.
    const char* expected[] = {"##?#USB#Vid_0000#one", "a-third-longer-name", "Second"};
    for (DWORD i = 0; i < 3; ++i) {
        size = sizeof name;
        ASSERT_EQ(RegEnumKeyExA(classKey.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_STREQ(name, expected[i]);
        EXPECT_EQ(size, std::strlen(expected[i]));
    }
    size = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(classKey.get(), 3, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    size = 6; // "Second" needs 7 with its terminator
    // On input, size counts buffer characters including the terminator; on success it comes back
    // as the name length without the terminator.
    EXPECT_EQ(RegEnumKeyExA(classKey.get(), 2, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    size = 7;
    EXPECT_EQ(RegEnumKeyExA(classKey.get(), 2, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
}

// The names of a key's subkeys, as RegEnumKeyExA lists them.
std::vector<std::string> enumerated(HKEY key) {
    // size must be reset before each call because the call overwrites it with the name length; the
    // comma clause of the loop does that.
    std::vector<std::string> names;
    char name[200];
    DWORD size = sizeof name;
    for (DWORD i = 0;
         RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, size = sizeof name) {
        EXPECT_EQ(size, std::strlen(name));
        names.emplace_back(name);
    }
    return names;
}

TEST_F(RegistryTest, SubkeysAreListedByNameIgnoringCaseWhateverTheOrderOfCreation) {
    struct Case {
        std::vector<const char*> created;
        std::vector<std::string> listed;
    };
    // Each row gives the order of creation and the expected listing; the third row shows that a
    // prefix sorts before longer names, and the fifth that bytes above ASCII sort after the
    // letters.
    const Case cases[] = {
        {{"c", "A", "Bb"}, {"A", "Bb", "c"}},
        {{"Bb", "c", "A"}, {"A", "Bb", "c"}},
        {{"b", "a", "B2", "A1"}, {"a", "A1", "b", "B2"}},
        // Compared in upper case: '_' (after 'Z') follows the letters, '[' too; digits lead.
        {{"A_", "AB", "a[", "A1"}, {"A1", "AB", "a[", "A_"}},
        {{"\xc3\xa9t\xc3\xa9", "zeta", "Alpha"}, {"Alpha", "zeta", "\xc3\xa9t\xc3\xa9"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh parent for each row keeps the rows from seeing each other's keys.
        const std::string path = "Software\\Vistrel\\Listed" + std::to_string(n++);
        auto key = create(HKEY_LOCAL_MACHINE, path.c_str());
        for (const char* name : c.created) {
            create(key.get(), name);
        }
        EXPECT_EQ(enumerated(key.get()), c.listed) << path;
    }
}

TEST_F(RegistryTest, SubkeysWrittenInAnotherOrderAreListedByNameAfterTheHiveIsRead) {
    // A hive as a person or an older program wrote it, keys in the order of their creation.
    regtest::writeFile(machineHive(), "Vistrel registry hive 1\n"
                                      "\n"
                                      "[Software\\Vistrel\\c]\n"
                                      "[Software\\Vistrel\\A]\n"
                                      "[Software\\Vistrel\\Bb]\n");
    const std::vector<std::string> sorted{"A", "Bb", "c"};
    {
        // Opening loads the hive file written just above.
        auto key = open(HKEY_LOCAL_MACHINE, "Software\\Vistrel", KEY_ALL_ACCESS);
        EXPECT_EQ(enumerated(key.get()), sorted);
        // A new key joins in its place, and the hive is written in that order.
        create(key.get(), "B");
        EXPECT_EQ(enumerated(key.get()), (std::vector<std::string>{"A", "B", "Bb", "c"}));
    }
    const std::string text = regtest::readFile(machineHive());
    // The file lists the sections in sorted order, with the new B placed between A and Bb.
    EXPECT_LT(text.find("[Software\\Vistrel\\A]"), text.find("[Software\\Vistrel\\B]")) << text;
    EXPECT_LT(text.find("[Software\\Vistrel\\Bb]"), text.find("[Software\\Vistrel\\c]")) << text;

    // Read afresh from the file: the same order.
    platform::setRootDirectory(root() / "elsewhere");
    platform::setRootDirectory(root());
    auto again = open(HKEY_LOCAL_MACHINE, "Software\\Vistrel", KEY_READ);
    EXPECT_EQ(enumerated(again.get()), (std::vector<std::string>{"A", "B", "Bb", "c"}));
}

TEST_F(RegistryTest, DeletingKeys) {
    auto parent = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Tree");
    auto child = create(parent.get(), "Child\\Grandchild");
    DWORD disposition = 0;
    OwnedKey again;
    // Creating with a different case reports REG_OPENED_EXISTING_KEY and does not make a second
    // key.
    ASSERT_EQ(RegCreateKeyExA(parent.get(), "CHILD", 0, nullptr, 0, KEY_READ, nullptr, again.out(),
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    // A key with subkeys stays, as on Windows; the caller empties it first.
    EXPECT_EQ(RegDeleteKeyA(parent.get(), "Child"), ERROR_ACCESS_DENIED);
    // The subkey argument may be a nested path, matched regardless of case.
    EXPECT_EQ(RegDeleteKeyA(parent.get(), "Child\\GRANDCHILD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent.get(), "Child\\Grandchild"), ERROR_FILE_NOT_FOUND);
    // A handle to a deleted key answers so.
    DWORD type = 0;
    // child still refers to the grandchild key that was just deleted.
    EXPECT_EQ(RegQueryValueExA(child.get(), "x", nullptr, &type, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExA(child.get(), "x", 0, REG_DWORD, nullptr, 0), ERROR_KEY_DELETED);
    // A trailing backslash is accepted here as it is in opens, and Child is now empty, so the
    // delete succeeds.
    EXPECT_EQ(RegDeleteKeyA(parent.get(), "Child\\"), ERROR_SUCCESS);
    // An empty subkey names the root itself, and deleting it is refused.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);

    ASSERT_EQ(RegCreateKeyExA(parent.get(), "Child", 0, nullptr, 0, KEY_READ, nullptr, again.out(),
                              &disposition),
              ERROR_SUCCESS);
    // Child is really gone, so creating it again makes a new key.
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
}

TEST_F(RegistryTest, ClassesRootIsTheMachinesSoftwareClasses) {
    OwnedKey none;
    // A fresh hive has no classes yet, so both the open and the enumeration find nothing.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, none.out()),
              ERROR_FILE_NOT_FOUND);
    char name[64];
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(HKEY_CLASSES_ROOT, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    // Created through HKEY_CLASSES_ROOT and found under the machine's Software\Classes, regardless
    // of case.
    auto viaClasses = create(HKEY_CLASSES_ROOT, "CLSID\\{Renderer}");
    set(viaClasses.get(), "", REG_SZ, {"Video Renderer\0", 15});
    auto viaMachine =
        open(HKEY_LOCAL_MACHINE, "Software\\Classes\\clsid\\{renderer}", KEY_ALL_ACCESS);
    DWORD type = 0;
    std::string bytes;
    // A null value name reads the unnamed value that was set as "".
    ASSERT_EQ(get(viaMachine.get(), nullptr, type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, std::string("Video Renderer\0", 15));

    auto other = create(HKEY_LOCAL_MACHINE, "Software\\Classes\\Media");
    size = sizeof name;
    // Index 1 is Media because CLSID sorts before it.
    ASSERT_EQ(RegEnumKeyExA(HKEY_CLASSES_ROOT, 1, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "Media");
    // The user's hive is a separate one.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Classes\\Media", 0, KEY_READ, none.out()),
              ERROR_FILE_NOT_FOUND);
}

// Each operation needs a particular right; perform turns it into a single registry call on the
// key.
enum class Operation { Query, Set, DeleteValue, CreateChild, DeleteChild, EnumKeys, EnumValues };

struct AccessCase {
    const char* what;
    REGSAM rights;
    Operation operation;
    LSTATUS expected;
};

void PrintTo(const AccessCase& c, std::ostream* os) {
    *os << c.what;
}

class AccessTest : public RegistryTest, public ::testing::WithParamInterface<AccessCase> {};

// Each branch returns the call's status directly. On failure child stays null, and RegCloseKey is
// called either way.
LSTATUS perform(HKEY key, Operation operation) {
    char name[32];
    DWORD size = sizeof name;
    DWORD type = 0;
    HKEY child = nullptr;
    LSTATUS status = ERROR_SUCCESS;
    switch (operation) {
    case Operation::Query:
        return RegQueryValueExA(key, "Value", nullptr, &type, nullptr, nullptr);
    case Operation::Set:
        return RegSetValueExA(key, "Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"),
                              4);
    case Operation::DeleteValue:
        return RegDeleteValueA(key, "Value");
    case Operation::CreateChild:
        status = RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr);
        RegCloseKey(child);
        return status;
    case Operation::DeleteChild:
        return RegDeleteKeyA(key, "Child");
    case Operation::EnumKeys:
        return RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    case Operation::EnumValues:
        return RegEnumValueA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    }
    // Reached only for a value outside the enumeration.
    return ERROR_INVALID_FUNCTION;
}

TEST_P(AccessTest, RightsOfTheHandleAreEnforced) {
    const AccessCase& c = GetParam();
    {
        // The setup uses its own full-access handle, closed at the end of this scope before the
        // snapshot, so only the second handle carries the rights under test.
        auto key = create(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Access");
        set(key.get(), "Value", REG_DWORD, dword(0));
        create(key.get(), "Child");
    }
    // A snapshot of the file, so the test can show that a denied operation wrote nothing.
    const std::string before = regtest::readFile(machineHive());
    auto key = open(HKEY_LOCAL_MACHINE, "Software\\Vistrel\\Access", c.rights);
    EXPECT_EQ(perform(key.get(), c.operation), c.expected);
    if (c.expected == ERROR_ACCESS_DENIED) {
        EXPECT_EQ(regtest::readFile(machineHive()), before);
    }
}

// The rows pair narrow rights with operations beyond them, and wider rights with operations they
// cover; listing subkeys needs more than KEY_QUERY_VALUE, and KEY_SET_VALUE alone can neither read
// nor list values.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessTest,
    ::testing::Values(
        AccessCase{"query through a query key", KEY_QUERY_VALUE, Operation::Query, ERROR_SUCCESS},
        AccessCase{"set through a query key", KEY_QUERY_VALUE, Operation::Set, ERROR_ACCESS_DENIED},
        AccessCase{"delete value through a read key", KEY_READ, Operation::DeleteValue,
                   ERROR_ACCESS_DENIED},
        AccessCase{"create subkey through a read key", KEY_READ, Operation::CreateChild,
                   ERROR_ACCESS_DENIED},
        AccessCase{"delete subkey through a query key", KEY_QUERY_VALUE, Operation::DeleteChild,
                   ERROR_ACCESS_DENIED},
        AccessCase{"enumerate keys through a query key", KEY_QUERY_VALUE, Operation::EnumKeys,
                   ERROR_ACCESS_DENIED},
        AccessCase{"enumerate keys through a read key", KEY_READ, Operation::EnumKeys,
                   ERROR_SUCCESS},
        AccessCase{"query through a set-only key", KEY_SET_VALUE, Operation::Query,
                   ERROR_ACCESS_DENIED},
        AccessCase{"enumerate values through a set-only key", KEY_SET_VALUE, Operation::EnumValues,
                   ERROR_ACCESS_DENIED},
        AccessCase{"set through a write key", KEY_WRITE, Operation::Set, ERROR_SUCCESS},
        AccessCase{"create subkey through a write key", KEY_WRITE, Operation::CreateChild,
                   ERROR_SUCCESS},
        AccessCase{"delete value through full access", KEY_ALL_ACCESS, Operation::DeleteValue,
                   ERROR_SUCCESS},
        AccessCase{"delete subkey through full access", KEY_ALL_ACCESS, Operation::DeleteChild,
                   ERROR_SUCCESS},
        AccessCase{"set through maximum allowed", MAXIMUM_ALLOWED, Operation::Set, ERROR_SUCCESS}));

TEST_F(RegistryTest, AHiveFileWithoutWritePermissionRefusesWriteAccess) {
    {
        auto key = create(HKEY_LOCAL_MACHINE, kParameters);
        set(key.get(), "Brightness", REG_DWORD, dword(0x140));
    }
    // 0444 gives everyone read permission and no one write permission.
    ASSERT_EQ(::chmod(machineHive().c_str(), 0444), 0);
    const std::string before = regtest::readFile(machineHive());

    OwnedKey key;
    // Asking for write rights makes the whole open fail rather than returning a handle with fewer
    // rights.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParameters, 0, KEY_ALL_ACCESS, key.out()),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_READ, nullptr,
                              key.out(), nullptr),
              ERROR_ACCESS_DENIED);
    // Setting a value directly on the predefined root is refused too.
    EXPECT_EQ(RegSetValueExA(HKEY_LOCAL_MACHINE, "Top", 0, REG_BINARY, nullptr, 0),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kParameters), ERROR_ACCESS_DENIED);

    // Reading stays possible, and MAXIMUM_ALLOWED settles for reading.
    for (REGSAM rights : {KEY_READ, MAXIMUM_ALLOWED}) {
        auto reader = open(HKEY_LOCAL_MACHINE, kParameters, rights);
        DWORD type = 0;
        std::string bytes;
        EXPECT_EQ(get(reader.get(), "Brightness", type, bytes), ERROR_SUCCESS);
        EXPECT_EQ(bytes, dword(0x140));
        // Handles from either request still refuse writes.
        EXPECT_EQ(perform(reader.get(), Operation::Set), ERROR_ACCESS_DENIED);
    }
    // None of the refused calls touched the file.
    EXPECT_EQ(regtest::readFile(machineHive()), before);
}

} // namespace
