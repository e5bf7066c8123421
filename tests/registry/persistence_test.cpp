// Hives on disk: what other processes see, concurrent writers, crashes, damage, permissions.
#include <algorithm>
#include <sys/stat.h>

#include "child_process.h"
#include "platform/root.h"
#include "registry_fixture.h"

namespace {

using regtest::OwnedKey;
using regtest::RegistryTest;

// The key that the writer program fills. The tests read its values back through the API.
constexpr const char* kWriters = "Software\\Vistrel\\Writers";

// Adds a check, shared by the tests with separate writer processes, for the values such a writer
// leaves.
class PersistenceTest : public RegistryTest {
  protected:
    // The DWORD values PREFIX0 .. PREFIX(count-1) that the writer program leaves.
    void expectWriterValues(const std::string& prefix, DWORD count) {
        auto key = open(HKEY_LOCAL_MACHINE, kWriters, KEY_READ);
        for (DWORD i = 0; i < count; ++i) {
            DWORD type = 0;
            std::string bytes;
            // An ASSERT inside this void helper returns only from the helper. A missing value
            // therefore ends the loop without checking later indices, and the calling test goes
            // on.
            ASSERT_EQ(get(key.get(), (prefix + std::to_string(i)).c_str(), type, bytes),
                      ERROR_SUCCESS)
                << prefix << i;
            // Value i must hold the DWORD i, which checks both how many values the writer left and
            // their order.
            EXPECT_EQ(bytes, dword(i));
        }
    }
};

TEST_F(PersistenceTest, ValuesOutliveTheProcessAsReadableText) {
    {
        auto key =
            create(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Tessvid\\Parameters");
        set(key.get(), "Brightness", REG_DWORD, dword(0x140));
        set(key.get(), "Path", REG_SZ, {"/opt/lib/libTessvid.so\0", 23});
    }
    const std::string text = regtest::readFile(machineHive());
    // DWORDs are written as eight hex digits after 0x. The REG_SZ is shown as 22 characters within
    // quotes, although 23 bytes were set: the terminating NUL is not part of the text.
    EXPECT_NE(text.find("[System\\CurrentControlSet\\Services\\Tessvid\\Parameters]\n"
                        "\"Brightness\"=dword:0x00000140\n"
                        "\"Path\"=sz:\"/opt/lib/libTessvid.so\"\n"),
              std::string::npos)
        << text;

    // Another root knows nothing of it; coming back reads the file afresh.
    const auto other = root() / "other";
    // In the same process, pointed at a root with no hive, HKLM has no System key, so nothing is
    // served from the first root's data in memory.
    platform::setRootDirectory(other);
    OwnedKey key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System", 0, KEY_READ, key.out()),
              ERROR_FILE_NOT_FOUND);
    platform::setRootDirectory(root());
    // Back at the first root, the key is found again by reading the file.
    key = open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Tessvid\\Parameters",
               KEY_READ);
    DWORD type = 0;
    std::string bytes;
    // "brightness" finds the value stored as "Brightness": value names match regardless of case.
    EXPECT_EQ(get(key.get(), "brightness", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, dword(0x140));
}

TEST_F(PersistenceTest, AnOpenKeySeesWhatAnotherProcessWrote) {
    // The key is opened before the other process writes, and the same handle is used afterwards.
    auto key = create(HKEY_LOCAL_MACHINE, kWriters, KEY_READ);
    DWORD type = 0;
    std::string bytes;
    EXPECT_EQ(get(key.get(), "late0", type, bytes), ERROR_FILE_NOT_FOUND);
    // With the arguments "late" and "1", the writer leaves the single value late0.
    regtest::Running writer(REGISTRY_WRITER_PATH, {"late", "1"});
    EXPECT_EQ(writer.wait(), 0);
    // The handle opened earlier now finds late0, so reads through an open key take in changes
    // another process saved.
    EXPECT_EQ(get(key.get(), "late0", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, dword(0));
}

TEST_F(PersistenceTest, TwoWritersAtOnceBothKeepTheirValues) {
    constexpr DWORD kCount = 40;
    {
        // This process holds a stale copy while the others write.
        auto key = create(HKEY_LOCAL_MACHINE, kWriters);
        set(key.get(), "mine", REG_DWORD, dword(1));
    }
    // Both writers run at once with 40 values each. Afterwards all 80 values, this process's
    // "mine" and the later "after" must all be present, so no save overwrote another's work.
    regtest::Running first(REGISTRY_WRITER_PATH, {"first", std::to_string(kCount)});
    regtest::Running second(REGISTRY_WRITER_PATH, {"second", std::to_string(kCount)});
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    {
        // This process writes again after the others have finished. If it saved the copy it held
        // from before, the first and second values would be lost, and the checks below would catch
        // that.
        auto key = open(HKEY_LOCAL_MACHINE, kWriters);
        set(key.get(), "after", REG_DWORD, dword(2));
    }
    expectWriterValues("first", kCount);
    expectWriterValues("second", kCount);
    auto key = open(HKEY_LOCAL_MACHINE, kWriters, KEY_READ);
    DWORD type = 0;
    std::string bytes;
    EXPECT_EQ(get(key.get(), "mine", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(get(key.get(), "after", type, bytes), ERROR_SUCCESS);
}

TEST_F(PersistenceTest, AWriterKilledWhileWritingLeavesAWholeHive) {
    DWORD written = 0;
    {
        // A large value makes every write long, so the kill may land inside one.
        regtest::Running writer(REGISTRY_WRITER_PATH, {"k", "0", "50000"});
        std::string line;
        // The writer prints the index of each value once it is written. Reading stops after the
        // twentieth line, when index 19 makes written 20, and the writer is then killed.
        while (written < 20 && writer.readLine(line)) {
            written = static_cast<DWORD>(std::stoul(line)) + 1;
        }
        writer.kill();
    }
    // If the writer's output ended before twenty lines, written is lower and the test stops here.
    ASSERT_EQ(written, 20u);
    expectWriterValues("k", written);
    // What the killed writer may have left half written is gone once the hive is opened.
    EXPECT_FALSE(std::filesystem::exists(machineHive().string() + ".tmp"));
    // And the hive takes further writes.
    auto key = open(HKEY_LOCAL_MACHINE, kWriters);
    set(key.get(), "after", REG_DWORD, dword(1));
    // The check is repeated after this process's own save to show that the save kept every value
    // of the killed writer.
    expectWriterValues("k", written);
}

TEST_F(PersistenceTest, AWriteCutOffHalfwayLeavesTheLastWholeHive) {
    // Under a file size limit the kernel ends the writer inside the write that first makes
    // the hive larger than the limit: half a file is on the disk at that moment.
    constexpr auto kLimit = 20000;
    // The fourth argument is the file size limit of 20,000 bytes for the writer process.
    regtest::Running writer(REGISTRY_WRITER_PATH, {"cut", "0", "6000", std::to_string(kLimit)});
    DWORD written = 0;
    // Lines are read until the writer's output closes, so written ends as the last reported index
    // plus one.
    for (std::string line; writer.readLine(line);) {
        written = static_cast<DWORD>(std::stoul(line)) + 1;
    }
    EXPECT_EQ(writer.wait(), -1); // ended by the signal
    ASSERT_GT(written, 10u);
    const std::string text = regtest::readFile(machineHive());
    // The file left is the last whole hive: at most the 20,000-byte limit, and within 100 bytes of
    // it, since the next save was the one that crossed the limit.
    EXPECT_LE(text.size(), static_cast<std::size_t>(kLimit));
    EXPECT_GT(text.size(), static_cast<std::size_t>(kLimit) - 100);
    expectWriterValues("cut", written);
    EXPECT_FALSE(std::filesystem::exists(machineHive().string() + ".tmp"));
    DWORD type = 0;
    std::string bytes;
    auto key = open(HKEY_LOCAL_MACHINE, kWriters, KEY_READ);
    // The value after the last reported one is absent, so nothing of the cut-off write remains.
    EXPECT_EQ(get(key.get(), ("cut" + std::to_string(written)).c_str(), type, bytes),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(PersistenceTest, ADamagedHiveAnswersBadDbOnceOnStderrAndStaysAsItWas) {
    {
        auto key = create(HKEY_LOCAL_MACHINE, kWriters);
        set(key.get(), "v", REG_DWORD, dword(1));
    }
    // The key is opened while the hive is still good, so the calls below test an existing handle
    // as well as fresh opens.
    auto key = open(HKEY_LOCAL_MACHINE, kWriters);
    // Damage inside the text is named by its line: shown here in a file of the earlier format,
    // which has no trailer to refuse it first.
    const std::string sealed = regtest::readFile(machineHive());
    const std::size_t body = sealed.find('\n');
    // The first line of the sealed file becomes the earlier header. Everything from the first
    // newline up to the trailer is kept, and the trailer is dropped. A final line whose dword data
    // is not hex is then added.
    const std::string damaged = "Vistrel registry hive 1" +
                                sealed.substr(body, sealed.rfind("; end of hive") - body) +
                                "\"broken\"=dword:zz\n";
    regtest::writeFile(machineHive(), damaged);
    const std::size_t badLine = 5; // header, blank, [key], "v", then the broken line

    ::testing::internal::CaptureStderr();
    DWORD type = 0;
    OwnedKey other;
    // Reads, sets, opens, creates and deletes all answer ERROR_BADDB.
    EXPECT_EQ(RegQueryValueExA(key.get(), "v", nullptr, &type, nullptr, nullptr), ERROR_BADDB);
    EXPECT_EQ(
        RegSetValueExA(key.get(), "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\2\0\0\0"), 4),
        ERROR_BADDB);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, other.out()), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, other.out(), nullptr),
              ERROR_BADDB);
    EXPECT_EQ(RegDeleteValueA(key.get(), "v"), ERROR_BADDB);
    const std::string said = ::testing::internal::GetCapturedStderr();

    // The five calls together leave exactly one line, so the damage is reported once rather than
    // once per call.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(machineHive().string()), std::string::npos) << said;
    EXPECT_NE(said.find("line " + std::to_string(badLine)), std::string::npos) << said;
    // The failed set and delete left the damaged file exactly as it was.
    EXPECT_EQ(regtest::readFile(machineHive()), damaged);

    // The user's hive is another file and is unharmed.
    auto user = create(HKEY_CURRENT_USER, "Software\\Orvo Corporation\\Vistrel");
    // HKEY_CURRENT_USER is kept in another file, so a create there still succeeds while the
    // machine hive is damaged.
    EXPECT_NE(user.get(), nullptr);
}

TEST_F(PersistenceTest, AHiveCutShortAnywhereIsRefusedAndKept) {
    {
        auto key =
            create(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Tessvid\\Parameters");
        set(key.get(), "Contrast", REG_DWORD, dword(0x20));
        set(key.get(), "Camera", REG_SZ, {"auto\0", 5});
        auto dlls =
            create(HKEY_LOCAL_MACHINE, "Software\\Orvo Corporation\\Shared Info\\Shared DLLs");
        set(dlls.get(), "Tessvid.dll", REG_SZ, {"/opt/lib/libTessvid.so\0", 23});
    }
    const std::string whole = regtest::readFile(machineHive());
    auto key = open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Tessvid\\Parameters");

    ::testing::internal::CaptureStderr();
    // Every length from 0 up to one byte short of the whole file is tried, so a cut after any
    // byte, including an empty file, must be refused. The same open handle is used throughout.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        regtest::writeFile(machineHive(), cut);
        DWORD type = 0;
        std::string bytes;
        EXPECT_EQ(get(key.get(), "Contrast", type, bytes), ERROR_BADDB) << length;
        EXPECT_EQ(RegSetValueExA(key.get(), "Contrast", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>("\x21\0\0\0"), 4),
                  ERROR_BADDB)
            << length;
        // ASSERT stops the loop at the first length where a refused call rewrote the file, instead
        // of reporting the same failure for every later length.
        ASSERT_EQ(regtest::readFile(machineHive()), cut) << length;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Only the first message is checked. It comes from length 0, so an empty file is also reported
    // as cut short and names the path.
    const std::string first = said.substr(0, said.find('\n'));
    EXPECT_NE(first.find(machineHive().string()), std::string::npos) << said;
    EXPECT_NE(first.find("cut short"), std::string::npos) << said;

    // The whole file reads as before.
    regtest::writeFile(machineHive(), whole);
    DWORD type = 0;
    std::string bytes;
    // With the whole file back, the same handle reads Contrast again, so the refusals left no
    // lasting state behind.
    EXPECT_EQ(get(key.get(), "Contrast", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, dword(0x20));
}

TEST_F(PersistenceTest, AHiveOfTheEarlierFormatIsReadOnceAndSealed) {
    regtest::writeFile(machineHive(), "Vistrel registry hive 1\n"
                                      "\n"
                                      "[Software\\Vistrel]\n"
                                      "\"Left\"=dword:0x000000cb\n");
    auto key = open(HKEY_LOCAL_MACHINE, "Software\\Vistrel", KEY_READ);
    DWORD type = 0;
    std::string bytes;
    EXPECT_EQ(get(key.get(), "Left", type, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, dword(0xcb));
    const std::string sealed = regtest::readFile(machineHive());
    // rfind with position 0 tests that the file now begins with the version 2 header. A key open
    // that only reads has rewritten the file in the newer format with its end-of-hive trailer.
    EXPECT_EQ(sealed.rfind("Vistrel registry hive 2\n", 0), 0u) << sealed;
    EXPECT_NE(sealed.find("\n; end of hive: "), std::string::npos) << sealed;

    // From now on a cut is noticed.
    regtest::writeFile(machineHive(), sealed.substr(0, sealed.find("\"Left\"")));
    ::testing::internal::CaptureStderr();
    // The file is cut before the "Left" line and so lacks its trailer, and it is refused. The
    // message is captured and discarded so it stays out of the test output.
    EXPECT_EQ(get(key.get(), "Left", type, bytes), ERROR_BADDB);
    ::testing::internal::GetCapturedStderr();
}

TEST_F(PersistenceTest, TheUsersHiveIsForTheOwnerOnly) {
    {
        auto key = create(HKEY_CURRENT_USER, "Software\\Orvo Corporation\\Vistrel");
        set(key.get(), "WindowPositionWithOverlay_Left", REG_DWORD, dword(203));
    }
    const auto users = root() / "users";
    struct stat st {};
    ASSERT_EQ(::stat(users.c_str(), &st), 0);
    // Masking with 0777 keeps only the permission bits: the folder must be 0700 and each hive file
    // 0600.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::size_t hives = 0;
    for (const auto& entry : std::filesystem::directory_iterator(users)) {
        if (entry.path().extension() == ".hive") {
            ++hives;
            ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
            EXPECT_NE(regtest::readFile(entry.path()).find("WindowPositionWithOverlay_Left"),
                      std::string::npos);
        }
    }
    // Exactly one user hive holds the value, and no machine hive file was created, since only
    // HKEY_CURRENT_USER was written.
    EXPECT_EQ(hives, 1u);
    EXPECT_FALSE(std::filesystem::exists(machineHive()));
}

} // namespace
