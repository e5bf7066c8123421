#include "program_state.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "platform/help_viewer.h"
#include "platform/root.h"
#include "registry_tree.h"
#include "resource_ids.h"
#include "resources.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

std::string programKey() {
    for (const auto& entry : StringTableEnglish()) {
        if (entry.id == IDS_PROGRAM_KEY)
            return entry.text;
    }
    return {};
}

std::vector<std::string> userKeys() {
    return {programKey(), platform::help::kViewerKey};
}

class OpenFile {
  public:
    explicit OpenFile(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// A file that some process holds locked (a station presence, a held mutex's name).
bool heldByAProcess(const fs::path& file) {
    const OpenFile open(file);
    return open.get() >= 0 && ::flock(open.get(), LOCK_EX | LOCK_NB) != 0;
}

bool anyHeld(const fs::path& folder) {
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
        const std::string name = entry.path().filename().string();
        const bool lockable = (name.size() > 1 && name[0] == 'p') || name.starts_with("mutex.");
        if (lockable && heldByAProcess(entry.path()))
            return true;
    }
    return false;
}

// A hive left with no key at all holds nothing of anyone's.
bool emptyHive(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[')
            return false;
    }
    return true;
}

std::vector<fs::path> leftoverFiles(bool idle) {
    const fs::path root = platform::rootDirectory();
    std::vector<fs::path> files;
    std::error_code failed;
    if (idle) {
        for (const char* folder : {"station", "objects", "glimmercam"}) {
            for (const auto& entry : fs::directory_iterator(root / folder, failed))
                files.push_back(entry.path());
        }
    }
    std::vector<fs::path> hives{root / "machine.hive"};
    for (const auto& entry : fs::directory_iterator(root / "users", failed)) {
        if (entry.path().extension() == ".hive")
            hives.push_back(entry.path());
    }
    for (const fs::path& hive : hives) {
        if (emptyHive(hive)) {
            files.push_back(hive);
            files.push_back(hive.string() + ".lock");
        }
    }
    return files;
}

bool idleRoot() {
    const fs::path root = platform::rootDirectory();
    return !anyHeld(root / "station") && !anyHeld(root / "objects");
}

} // namespace

std::string programState() {
    std::string state;
    for (const std::string& key : userKeys())
        state += snapshotTree(HKEY_CURRENT_USER, key);
    std::error_code failed;
    for (const fs::path& file : leftoverFiles(idleRoot())) {
        if (fs::exists(file, failed))
            state += "file " + file.string() + "\n";
    }
    return state;
}

bool removeProgramState(std::string& error) {
    bool removed = true;
    for (const std::string& key : userKeys()) {
        removed = deleteTree(HKEY_CURRENT_USER, key) && removed;
        pruneEmptyKeys(HKEY_CURRENT_USER, key);
    }
    if (!removed) {
        error = "cannot remove the program's keys of the current user";
        return false;
    }
    std::error_code failed;
    for (const fs::path& file : leftoverFiles(idleRoot())) {
        fs::remove(file, failed);
        if (failed) {
            error = "cannot remove " + file.string() + ": " + failed.message();
            return false;
        }
    }
    // Folders the platform made and that are empty now; the root last.
    const fs::path root = platform::rootDirectory();
    for (const fs::path& folder : {root / "station", root / "objects", root / "glimmercam",
                                   root / "drive_c", root / "users", root}) {
        if (fs::is_directory(folder, failed) && fs::is_empty(folder, failed))
            fs::remove(folder, failed);
    }
    return true;
}

} // namespace setup
