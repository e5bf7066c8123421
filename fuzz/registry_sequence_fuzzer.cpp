// Runs sequences of key creation, value setting, deletion and enumeration on a hive file, side
// by side with a plain model of what the registry should then hold, and checks after each
// enumeration and at the end that a fresh reading of the file gives the model's tree. Paths come
// through the Reg* calls' own path rules, so names past 255 characters and keys past 512 levels
// must be refused and change nothing.
// Run: build/fuzz/bin/registry_sequence_fuzzer -max_len=4096
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "registry/hive_file.h"
#include "registry/key_path.h"

namespace {

namespace hive = platform::hive;
using platform::registry::HiveFile;

std::string upper(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// What the registry should hold: subkeys in Windows' listing order (by upper-case name),
// values in their order of creation, names in the case they were first given.
struct ModelKey {
    std::string name;
    std::map<std::string, std::unique_ptr<ModelKey>> subkeys;
    std::vector<hive::Value> values;

    hive::Value* value(std::string_view wanted) {
        for (auto& v : values) {
            if (upper(v.name) == upper(wanted)) {
                return &v;
            }
        }
        return nullptr;
    }
};

// The path rules as Windows states them, written apart from the code under test.
bool acceptable(std::string_view name) {
    if (name.empty() || name.size() > 255) {
        return false;
    }
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The model and the tree read from the file hold the same; depth is bounded by the limit.
void compare(const ModelKey& model, const hive::Key& key) {
    check(model.name == key.name());
    check(model.values.size() == key.values().size());
    for (std::size_t i = 0; i < model.values.size(); ++i) {
        const auto& a = model.values[i];
        const auto& b = key.values()[i];
        check(a.name == b.name && a.type == b.type && a.data == b.data);
    }
    check(model.subkeys.size() == key.subkeys().size());
    std::size_t i = 0;
    for (const auto& [folded, sub] : model.subkeys) {
        compare(*sub, *key.subkeys()[i++]);
    }
}

const std::string kNames[] = {"a",
                              "A",
                              "b",
                              "B_",
                              "z",
                              "\xc3\xa9",
                              std::string(255, 'n'),
                              "_",
                              "",
                              "x\x01",
                              std::string(256, 'n'),
                              "Tessvid"};
const std::string kValueNames[] = {"", "v", "V", "Contrast", std::string(300, 'w')};

class Sequence {
  public:
    Sequence(FuzzedDataProvider& in, const std::filesystem::path& folder)
        : in_(in), folder_(folder), file_(folder / "fuzz.hive", false, folder) {}

    void run() {
        while (in_.remaining_bytes() > 0) {
            switch (in_.ConsumeIntegralInRange(0, 5)) {
            case 0:
                createKey();
                break;
            case 1:
                setValue();
                break;
            case 2:
                deleteValue();
                break;
            case 3:
                deleteKey();
                break;
            case 4:
                enumerate();
                break;
            default:
                reload();
            }
        }
        reload();
    }

  private:
    // A path of names as a caller would write it, and whether the path rules must take it:
    // a name is 1 to 255 characters without control characters, one trailing backslash may
    // follow, an empty path names the key itself, and the tree is at most 512 levels deep.
    std::string anyPath(bool& valid) {
        const std::size_t levels = in_.ConsumeBool() ? in_.ConsumeIntegralInRange(1, 4)
                                                     : in_.ConsumeIntegralInRange(1, 600);
        std::vector<std::string_view> names;
        std::string path;
        for (std::size_t i = 0; i < levels; ++i) {
            const std::string& name =
                kNames[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1)];
            path += (i > 0 ? "\\" : "") + name;
            names.push_back(name);
        }
        if (names.size() == 1 && names.front().empty()) {
            names.clear();
        } else if (names.back().empty()) {
            names.pop_back();
        }
        valid = names.size() <= 512;
        for (auto name : names) {
            valid = valid && acceptable(name);
        }
        return path;
    }

    // An existing key, walked to from the top by choices of the input.
    std::vector<std::string> existingKey(ModelKey*& at) {
        at = &model_;
        std::vector<std::string> path;
        while (!at->subkeys.empty() && in_.ConsumeBool()) {
            auto it = at->subkeys.begin();
            std::advance(it, in_.ConsumeIntegralInRange<std::size_t>(0, at->subkeys.size() - 1));
            at = it->second.get();
            path.push_back(at->name);
        }
        return path;
    }

    void createKey() {
        bool valid = false;
        const std::string text = anyPath(valid);
        std::vector<std::string> path;
        const LSTATUS status = platform::registry::appendPath(text.c_str(), path);
        check((status == ERROR_SUCCESS) == valid);
        if (status != ERROR_SUCCESS) {
            return; // refused: nothing to change, and the final reload shows nothing did
        }
        check(file_.update([&](hive::Key& tree) -> HiveFile::Change {
            bool created = false;
            hive::Key* key = &tree;
            for (const auto& name : path) {
                created = created || key->subkey(name) == nullptr;
                key = &key->addSubkey(name);
            }
            return {ERROR_SUCCESS, created};
        }) == ERROR_SUCCESS);
        ModelKey* key = &model_;
        for (const auto& name : path) {
            auto& slot = key->subkeys[upper(name)];
            if (!slot) {
                slot = std::make_unique<ModelKey>();
                slot->name = name;
            }
            key = slot.get();
        }
    }

    void setValue() {
        ModelKey* at = nullptr;
        const auto path = existingKey(at);
        const std::string name =
            kValueNames[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kValueNames) - 1)];
        const auto type = in_.ConsumeIntegral<std::uint32_t>();
        std::string data = in_.ConsumeRandomLengthString(64);
        check(file_.update([&](hive::Key& tree) -> HiveFile::Change {
            tree.find(path)->setValue(name, type, data);
            return {ERROR_SUCCESS, true};
        }) == ERROR_SUCCESS);
        if (hive::Value* old = at->value(name)) {
            old->type = type;
            old->data = std::move(data);
        } else {
            at->values.push_back({name, type, std::move(data)});
        }
    }

    void deleteValue() {
        ModelKey* at = nullptr;
        const auto path = existingKey(at);
        const std::string name =
            kValueNames[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kValueNames) - 1)];
        check(file_.update([&](hive::Key& tree) -> HiveFile::Change {
            return {ERROR_SUCCESS, tree.find(path)->removeValue(name)};
        }) == ERROR_SUCCESS);
        std::erase_if(at->values,
                      [&](const hive::Value& v) { return upper(v.name) == upper(name); });
    }

    void deleteKey() {
        ModelKey* at = nullptr;
        auto path = existingKey(at);
        // As RegDeleteKeyA: the top stays, and a key with subkeys must be emptied first.
        if (path.empty() || !at->subkeys.empty()) {
            return;
        }
        const std::string last = path.back();
        path.pop_back();
        check(file_.update([&](hive::Key& tree) -> HiveFile::Change {
            return {ERROR_SUCCESS, tree.find(path)->removeSubkey(last)};
        }) == ERROR_SUCCESS);
        ModelKey* parent = &model_;
        for (const auto& name : path) {
            parent = parent->subkeys[upper(name)].get();
        }
        check(parent->subkeys.erase(upper(last)) == 1);
    }

    void enumerate() {
        ModelKey* at = nullptr;
        const auto path = existingKey(at);
        check(file_.refresh() == ERROR_SUCCESS);
        const hive::Key* key = file_.tree().find(path);
        check(key != nullptr);
        check(key->subkeys().size() == at->subkeys.size());
        std::size_t i = 0;
        for (const auto& [folded, sub] : at->subkeys) {
            check(key->subkeys()[i++]->name() == sub->name);
        }
    }

    void reload() {
        HiveFile fresh(folder_ / "fuzz.hive", false, folder_);
        check(fresh.refresh() == ERROR_SUCCESS);
        compare(model_, fresh.tree());
    }

    FuzzedDataProvider& in_;
    std::filesystem::path folder_;
    HiveFile file_;
    ModelKey model_;
};

// A private folder for the hive, in memory where the system offers it (every write is
// flushed), removed when the fuzzer ends.
class Scratch {
  public:
    Scratch() {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vistrel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    std::filesystem::remove(scratch.folder() / "fuzz.hive");
    FuzzedDataProvider in(data, size);
    Sequence(in, scratch.folder()).run();
    return 0;
}
