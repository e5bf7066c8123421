// The lookup of the library path: only a REG_SZ of at most 255 bytes is taken, and the path is
// used as stored.
#include <filesystem>

#include "binding_fixture.h"

namespace bindingtest {
namespace {

namespace fs = std::filesystem;

// A path of exactly `length` characters under `base` that leads to `target`.
std::string pathOfLength(const fs::path& base, std::size_t length, const std::string& target) {
    std::string path = base.string() + "/";
    const std::string file = "libTessvid.so";
    // Folders of at most 100 characters until only the file name is left to add.
    while (path.size() + file.size() < length) {
        const std::size_t room = length - path.size() - file.size();
        const std::size_t folder = std::min<std::size_t>(100, room > 1 ? room - 1 : 1);
        path += std::string(folder, 'd') + "/";
    }
    path += file;
    path.resize(length, 'x');
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink(target, path);
    return path;
}

class LibraryPathTest : public BindingTest {};

TEST_F(LibraryPathTest, TakesOnlyAStringThatFitsIn255Bytes) {
    const std::string path = "/opt/orvo/libTessvid.so";
    struct Case {
        const char* what;
        DWORD type;
        std::string data;
        bool found;
    };
    const Case cases[] = {
        {"string with terminator", REG_SZ, std::string(path.c_str(), path.size() + 1), true},
        {"254 characters", REG_SZ, std::string(254, 'p') + '\0', true},
        {"255 characters", REG_SZ, std::string(255, 'p') + '\0', false},
        {"number", REG_DWORD, std::string("\x10\0\0\0", 4), false},
        {"raw bytes", REG_BINARY, std::string(path.c_str(), path.size() + 1), false},
        {"expandable string", REG_EXPAND_SZ, std::string(path.c_str(), path.size() + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeLibraryValue(c.type, c.data);
        char found[kLibraryPathSize];
        std::fill(std::begin(found), std::end(found), '#');
        ASSERT_EQ(FindLibraryPath(120, found), c.found);
        if (c.found) {
            EXPECT_EQ(std::string(found), std::string(c.data.c_str()));
        }
    }
}

TEST_F(LibraryPathTest, FailsWithoutKeyOrValueAndReadsTheValueNamedByTheString) {
    char found[kLibraryPathSize] = {};
    EXPECT_FALSE(FindLibraryPath(120, found)) << "no key";

    storeLibraryValue(REG_SZ, std::string("/opt/turnix.so\0", 15), "Turnix.dll");
    EXPECT_FALSE(FindLibraryPath(120, found)) << "no Tessvid.dll value";
    ASSERT_TRUE(FindLibraryPath(119, found));
    EXPECT_STREQ(found, "/opt/turnix.so");
}

TEST_F(LibraryPathTest, AStringStoredWithoutTerminatorComesBackTerminated) {
    storeLibraryValue(REG_SZ, "/opt/orvo/lib.so");
    char found[kLibraryPathSize];
    std::fill(std::begin(found), std::end(found), '#');
    ASSERT_TRUE(FindLibraryPath(120, found));
    EXPECT_STREQ(found, "/opt/orvo/lib.so");
}

TEST_F(LibraryPathTest, BindsFromA254CharacterPathButNotFromA255CharacterOne) {
    const std::string used = pathOfLength(root() / "a", 254, kFakeWithoutReadyPath);
    ASSERT_EQ(used.size(), 254u);
    storeLibraryPath(used);
    EXPECT_TRUE(library.BindLibrary());
    EXPECT_TRUE(library.UnbindLibrary());

    const std::string tooLong = pathOfLength(root() / "b", 255, kFakeWithoutReadyPath);
    ASSERT_EQ(tooLong.size(), 255u);
    ASSERT_TRUE(fs::exists(tooLong));
    storeLibraryPath(tooLong);
    EXPECT_FALSE(library.BindLibrary());
    EXPECT_EQ(library.module(), nullptr);
}

TEST_F(LibraryPathTest, NeverFallsBackToABareFileName) {
    // A bare name, or a missing file, loads nothing even where the library lies in the folder
    // of the running program.
    for (const std::string& stored : {std::string("libTessvid.so"), std::string("Tessvid.dll"),
                                      (root() / "missing" / "libTessvid.so").string()}) {
        SCOPED_TRACE(stored);
        storeLibraryPath(stored);
        EXPECT_FALSE(library.BindLibrary());
        EXPECT_EQ(library.module(), nullptr);
        for (std::size_t slot = 0; slot < kEntryPointCount; ++slot)
            EXPECT_FALSE(library.isSlotBound(slot));
    }
}

} // namespace
} // namespace bindingtest
