// The reg command line, run as its own process on the test's root.
#include <algorithm>

#include "child_process.h"
#include "registry_fixture.h"

namespace {

using regtest::OwnedKey;
using regtest::RegistryTest;

// Runs the reg tool as a child process on the same root, so its hives are the ones this process
// reads and writes through the API.
class RegToolTest : public RegistryTest {
  protected:
    regtest::Finished reg(const std::vector<std::string>& args) {
        // The result carries the exit status, stdout and stderr.
        return regtest::runToEnd(REG_TOOL_PATH, args, root());
    }
    static std::size_t lines(const std::string& text) {
        // Counts newline characters: "a\nb\n" gives 2, and text without a trailing newline counts
        // one less than its lines.
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(RegToolTest, AddInOneProcessIsSeenByQueryInAnother) {
    // The key has a trailing backslash. Its first five characters, "HKLM\", are cut off below to
    // give the relative path for the API.
    const std::string key = "HKLM\\System\\CurrentControlSet\\Services\\Tessvid\\Parameters\\";
    auto added = reg({"add", key, "/v", "Brightness", "/t", "REG_DWORD", "/d", "0x140", "/f"});
    EXPECT_EQ(added.status, 0) << added.err;
    // With no /t the value is stored as REG_SZ, as the read below shows.
    added = reg({"add", key, "/v", "Path", "/d", "/opt/lib/libTessvid.so", "/f"});
    EXPECT_EQ(added.status, 0) << added.err;

    const auto queried =
        reg({"query", "hkey_local_machine\\system\\currentcontrolset\\services\\tessvid"
                      "\\parameters"});
    EXPECT_EQ(queried.status, 0) << queried.err;
    // The header spells the root in full capitals but keeps the rest of the path as typed, and
    // each value line is indented four spaces with four spaces between its parts.
    EXPECT_EQ(queried.out,
              "\nHKEY_LOCAL_MACHINE\\system\\currentcontrolset\\services\\tessvid\\parameters\n"
              "    Brightness    REG_DWORD    0x140\n"
              "    Path    REG_SZ    /opt/lib/libTessvid.so\n");
    const auto one =
        reg({"query", "HKLM\\System\\CurrentControlSet\\Services\\Tessvid", "/v", "missing"});
    // Asking with /v for a value that does not exist exits 1.
    EXPECT_EQ(one.status, 1);

    // What the tool wrote is what the API reads: REG_SZ with its terminator.
    auto params = open(HKEY_LOCAL_MACHINE, key.substr(5).c_str(), KEY_READ);
    DWORD type = 0;
    std::string bytes;
    ASSERT_EQ(get(params.get(), "Path", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(bytes, std::string("/opt/lib/libTessvid.so\0", 23));
    ASSERT_EQ(get(params.get(), "Brightness", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, dword(0x140));

    // And what the API wrote, the tool shows.
    auto user = create(HKEY_CURRENT_USER, "Software\\Orvo Corporation\\Vistrel");
    set(user.get(), "WindowPositionNonOverlay_Top", REG_DWORD, dword(0xFFFFFFFF));
    set(user.get(), "Blob", REG_BINARY, std::string("\x00\xab", 2));
    const auto shown = reg({"query", "HKCU\\Software\\Orvo Corporation"});
    // A key with subkeys but no values of its own prints only a header for itself and one for each
    // subkey, each after a blank line.
    EXPECT_EQ(shown.out, "\nHKEY_CURRENT_USER\\Software\\Orvo Corporation\n"
                         "\nHKEY_CURRENT_USER\\Software\\Orvo Corporation\\Vistrel\n");
    const auto value = reg({"query", "HKCU\\Software\\Orvo Corporation\\Vistrel", "/v", "blob"});
    // The value name is printed as typed, "blob", although it is stored as "Blob". The bytes 0x00
    // and 0xAB are shown as upper-case hex without separators, "00AB".
    EXPECT_EQ(value.out, "\nHKEY_CURRENT_USER\\Software\\Orvo Corporation\\Vistrel\n    blob    "
                         "REG_BINARY    00AB\n\n");
}

TEST_F(RegToolTest, OverwritingNeedsForce) {
    EXPECT_EQ(reg({"add", "HKCU\\Software\\X", "/v", "a", "/d", "one"}).status, 0);
    const auto refused = reg({"add", "HKCU\\Software\\X", "/v", "a", "/d", "two"});
    // Without /f, an add onto an existing value exits 1 and the stored "one" stays.
    EXPECT_EQ(refused.status, 1);
    auto key = open(HKEY_CURRENT_USER, "Software\\X", KEY_READ);
    DWORD type = 0;
    std::string bytes;
    ASSERT_EQ(get(key.get(), "a", type, bytes), ERROR_SUCCESS);
    // REG_SZ data given with /d is stored with its terminator: "one" takes four bytes.
    EXPECT_EQ(bytes, std::string("one\0", 4));
    EXPECT_EQ(reg({"add", "HKCU\\Software\\X", "/v", "a", "/d", "two", "/f"}).status, 0);
    // The handle opened before the forced add reads the tool's new data.
    ASSERT_EQ(get(key.get(), "a", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, std::string("two\0", 4));
}

TEST_F(RegToolTest, DeleteTakesTheWholeSubtree) {
    auto deep = create(HKEY_LOCAL_MACHINE, "Software\\Doomed\\A\\B\\C");
    set(deep.get(), "v", REG_DWORD, dword(1));
    create(HKEY_LOCAL_MACHINE, "Software\\Doomed\\D");
    create(HKEY_LOCAL_MACHINE, "Software\\Kept");

    // Without /f the run exits 1 and removes nothing, so the forced run below still has the whole
    // subtree to delete.
    EXPECT_EQ(reg({"delete", "HKLM\\Software\\Doomed"}).status, 1); // no answer to the question
    const auto deleted = reg({"delete", "HKLM\\Software\\Doomed", "/f"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    OwnedKey gone;
    // Deleting Doomed also removed A\B\C with its value and D, while the sibling Kept is still
    // there.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Doomed", 0, KEY_READ, gone.out()),
              ERROR_FILE_NOT_FOUND);
    open(HKEY_LOCAL_MACHINE, "Software\\Kept", KEY_READ);

    auto values = create(HKEY_LOCAL_MACHINE, "Software\\Kept");
    set(values.get(), "x", REG_DWORD, dword(1));
    set(values.get(), "y", REG_DWORD, dword(2));
    // /v X removes "x": value names match regardless of case. Deleting the same value again exits
    // 1 because it is gone.
    EXPECT_EQ(reg({"delete", "HKLM\\Software\\Kept", "/v", "X", "/f"}).status, 0);
    DWORD type = 0;
    std::string bytes;
    EXPECT_EQ(get(values.get(), "x", type, bytes), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(get(values.get(), "y", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(reg({"delete", "HKLM\\Software\\Kept", "/v", "x", "/f"}).status, 1);
}

TEST_F(RegToolTest, ExportAndImportKeepEveryByte) {
    {
        // The values cover a REG_SZ without terminator, binary data holding NULs, a default value
        // with an empty name, and a type number the API does not name. HKEY_CLASSES_ROOT is
        // HKLM\Software\Classes, as the delete and the open after the import rely on.
        auto key = create(HKEY_CLASSES_ROOT, "CLSID\\{Filter}\\Pins");
        set(key.get(), "NoTerminator", REG_SZ, "abc");
        set(key.get(), "Zeros", REG_BINARY, std::string("\0\1\0", 3));
        set(key.get(), "", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
        set(key.get(), "Odd", 0x42, "\xff\xfe");
        create(HKEY_CLASSES_ROOT, "CLSID\\{Filter}\\Empty");
    }
    const auto file = (root() / "saved.reg").string();
    const auto exported = reg({"export", "HKCR\\CLSID\\{Filter}", file});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // rfind with position 0 checks that the exported file starts with its header.
    EXPECT_EQ(regtest::readFile(file).rfind("Vistrel registry export 1\n", 0), 0u);
    // The exported subtree is deleted, so whatever the import leaves must come from the file.
    ASSERT_EQ(reg({"delete", "HKLM\\Software\\Classes\\CLSID", "/f"}).status, 0);

    const auto imported = reg({"import", file});
    ASSERT_EQ(imported.status, 0) << imported.err;
    auto key = open(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\{Filter}\\Pins", KEY_READ);
    DWORD type = 0;
    std::string bytes;
    ASSERT_EQ(get(key.get(), "NoTerminator", type, bytes), ERROR_SUCCESS);
    // Import adds no terminator: "abc" stays three bytes.
    EXPECT_EQ(bytes, "abc");
    ASSERT_EQ(get(key.get(), "Zeros", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, std::string("\0\1\0", 3));
    ASSERT_EQ(get(key.get(), "", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_MULTI_SZ);
    EXPECT_EQ(bytes, std::string("a\0b\0\0", 5));
    ASSERT_EQ(get(key.get(), "Odd", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, 0x42u);
    // An empty subkey is exported and recreated too.
    open(HKEY_CLASSES_ROOT, "CLSID\\{Filter}\\Empty", KEY_READ);
}

TEST_F(RegToolTest, ADamagedHiveStopsWithItsOneLine) {
    regtest::writeFile(machineHive(), "Vistrel registry hive 1\n[Software]\n\"v\"=dword\n");
    const std::string before = regtest::readFile(machineHive());
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"query", "HKLM\\Software"},
             {"add", "HKLM\\Software\\x", "/v", "a", "/d", "b", "/f"}}) {
        const auto run = reg(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(machineHive().string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    }
    // The add did not write over the damaged file.
    EXPECT_EQ(regtest::readFile(machineHive()), before);
}

TEST_F(RegToolTest, ARegistryFailureIsShownWithTheSystemsText) {
    // A folder where the hive's lock file belongs makes every write fail below the API.
    std::filesystem::create_directory(root() / "machine.hive.lock");
    // The whole of stderr is one line: "ERROR: " followed by the system's message text for the
    // failure.
    const auto run = reg({"add", "HKLM\\Software\\x", "/v", "a", "/d", "b", "/f"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ERROR: An I/O operation initiated by the registry failed unrecoverably. "
                       "The registry could not read in, or write out, or flush, one of the files "
                       "that contain the system's image of the registry.\n");
}

// A key path levels deep below HKLM.
std::string deepKey(std::size_t levels) {
    // deepKey(2) gives "HKLM\d\d".
    std::string path = "HKLM";
    for (std::size_t i = 0; i < levels; ++i) {
        path += "\\d";
    }
    return path;
}

// Runs one check over every argument list below.
class RegToolFailure : public RegToolTest,
                       public ::testing::WithParamInterface<std::vector<std::string>> {};

// Every case must exit 1, print a single error line and nothing on stdout, and leave no machine
// hive file behind.
TEST_P(RegToolFailure, ExitsOneWithOneLine) {
    const auto run = reg(GetParam());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err), 1u) << run.err;
    EXPECT_EQ(run.out, "");
    // A refused add leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(machineHive()));
}

// The cases include missing and unknown commands, roots and switches, an extra argument, an
// unknown type, bad DWORD data, and 4294967296, which is 2^32 and one above the largest DWORD.
// They also cover a repeated /v, an empty path component, a path 30,000 levels deep, deleting a
// root key, export without a file, and query or delete of keys that do not exist.
INSTANTIATE_TEST_SUITE_P(
    BadArgumentsAndMissingEntries, RegToolFailure,
    ::testing::Values(
        std::vector<std::string>{}, std::vector<std::string>{"frobnicate", "HKLM\\x"},
        std::vector<std::string>{"query"}, std::vector<std::string>{"query", "HKXX\\Software"},
        std::vector<std::string>{"query", "HKLM\\Software", "/z"},
        std::vector<std::string>{"query", "HKLM\\Software", "extra"},
        std::vector<std::string>{"add", "HKLM\\x", "/v"},
        std::vector<std::string>{"add", "HKLM\\x", "/d", "data"},
        std::vector<std::string>{"add", "HKLM\\x", "/v", "a", "/t", "REG_FOO", "/d", "1"},
        std::vector<std::string>{"add", "HKLM\\x", "/v", "a", "/t", "REG_DWORD", "/d", "12x"},
        std::vector<std::string>{"add", "HKLM\\x", "/v", "a", "/t", "REG_DWORD", "/d",
                                 "4294967296"},
        std::vector<std::string>{"add", "HKLM\\x", "/v", "a", "/t", "REG_BINARY", "/d", "abc"},
        std::vector<std::string>{"add", "HKLM\\x", "/v", "a", "/v", "b"},
        std::vector<std::string>{"add", "HKLM\\x\\\\y"},
        std::vector<std::string>{"add", deepKey(30000)},
        std::vector<std::string>{"delete", "HKLM", "/f"},
        std::vector<std::string>{"export", "HKLM\\x"},
        std::vector<std::string>{"import", "/nonexistent/file.reg"},
        std::vector<std::string>{"query", "HKLM\\Software\\Missing"},
        std::vector<std::string>{"delete", "HKLM\\Software\\Missing", "/f"}));

TEST_F(RegToolTest, ImportRefusesADamagedFileByLine) {
    const auto file = root() / "bad.reg";
    regtest::writeFile(file, "Vistrel registry export 1\n[HKLM\\Software\\A]\n\"a\"=sz:\"x\"\n"
                             "[HKEY_NOWHERE\\B]\n");
    auto run = reg({"import", file.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err), 1u);
    EXPECT_NE(run.err.find("HKEY_NOWHERE"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(machineHive())); // nothing imported at all

    regtest::writeFile(file, "Vistrel registry export 1\n[HKLM\\A]\n\"a\"=sz:x\n");
    run = reg({"import", file.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
}

} // namespace
