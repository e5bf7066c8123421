/*
 * Stores a hive as a tree of keys that own their subkeys through unique_ptr and keep their values
 * in a vector. Lookups compare names with ASCII case folded. addSubkey puts each new subkey in its
 * sorted place, so subkeys() stays in listing order. The destructor, move assignment and identical
 * walk the tree with an explicit list instead of recursion.
 */
#include "registry/hive_tree.h"

#include <algorithm>

namespace platform::hive {
namespace {

// Lowers ASCII letters only, so in sameName all other bytes, UTF-8 included, must match exactly.
char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows orders names in upper case, so '_' and the other signs between 'Z' and 'a' come
// after the letters.
unsigned char upper(char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Destroys keys one at a time: each one's subkeys move to the list before it goes, so no
// destructor reaches further than its own values.
void destroyFlat(std::vector<std::unique_ptr<Key>>& doomed,
                 std::vector<std::unique_ptr<Key>> keys) {
    for (auto& key : keys) {
        doomed.push_back(std::move(key));
    }
}

} // namespace

// Each key popped from doomed has its subkeys moved out before it is destroyed. Its own destructor
// then finds subkeys_ empty and stops at once, so a tree of any depth is freed by this loop.
Key::~Key() {
    std::vector<std::unique_ptr<Key>> doomed;
    destroyFlat(doomed, std::move(subkeys_));
    while (!doomed.empty()) {
        std::unique_ptr<Key> key = std::move(doomed.back());
        doomed.pop_back();
        destroyFlat(doomed, std::move(key->subkeys_));
    }
}

Key& Key::operator=(Key&& other) noexcept {
    if (this != &other) {
        // The old subkeys go through the flat destructor of a temporary.
        Key old(std::move(*this));
        // old keeps the former contents alive until the end of this block, so other may even lie
        // inside this key's own tree while its members are moved.
        name_ = std::move(other.name_);
        subkeys_ = std::move(other.subkeys_);
        values_ = std::move(other.values_);
    }
    return *this;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

// "ab" comes before "a_" because B (0x42) is below _ (0x5F), though comparing lower-case names
// would put "a_" first.
bool listedBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return upper(x) < upper(y); });
}

Key* Key::subkey(std::string_view name) const {
    for (const auto& key : subkeys_) {
        if (sameName(key->name(), name)) {
            return key.get();
        }
    }
    return nullptr;
}

// Inserting before the first subkey that the new name sorts before keeps the vector in listing
// order. A case-insensitive match returns the existing key, keeping its original case.
Key& Key::addSubkey(std::string_view name) {
    if (Key* existing = subkey(name)) {
        return *existing;
    }
    const auto place = std::find_if(subkeys_.begin(), subkeys_.end(), [&](const auto& key) {
        return listedBefore(name, key->name());
    });
    return **subkeys_.insert(place, std::make_unique<Key>(std::string(name)));
}

bool Key::removeSubkey(std::string_view name) {
    auto it = std::find_if(subkeys_.begin(), subkeys_.end(),
                           [&](const auto& key) { return sameName(key->name(), name); });
    if (it == subkeys_.end()) {
        return false;
    }
    // Erasing the unique_ptr runs ~Key, which frees the whole subtree without recursion.
    subkeys_.erase(it);
    return true;
}

const Value* Key::value(std::string_view name) const {
    for (const auto& value : values_) {
        if (sameName(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

void Key::setValue(std::string_view name, std::uint32_t type, std::string data) {
    for (auto& value : values_) {
        if (sameName(value.name, name)) {
            value.type = type;
            value.data = std::move(data);
            return;
        }
    }
    values_.push_back(Value{std::string(name), type, std::move(data)});
}

bool Key::removeValue(std::string_view name) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const Value& value) { return sameName(value.name, name); });
    if (it == values_.end()) {
        return false;
    }
    values_.erase(it);
    return true;
}

// An empty path gives this key itself; each step uses subkey, so names match without regard to
// case.
Key* Key::find(const std::vector<std::string>& path) {
    Key* key = this;
    for (const auto& name : path) {
        key = key->subkey(name);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

// The const overload reuses the non-const walk, which changes nothing.
const Key* Key::find(const std::vector<std::string>& path) const {
    return const_cast<Key*>(this)->find(path);
}

// Children are paired by position and names compared exactly, so the same keys in another order or
// case are not identical.
bool identical(const Key& a, const Key& b) {
    std::vector<std::pair<const Key*, const Key*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->name() != y->name() || x->values().size() != y->values().size() ||
            x->subkeys().size() != y->subkeys().size()) {
            return false;
        }
        for (std::size_t i = 0; i < x->values().size(); ++i) {
            const Value& u = x->values()[i];
            const Value& v = y->values()[i];
            if (u.name != v.name || u.type != v.type || u.data != v.data) {
                return false;
            }
        }
        for (std::size_t i = 0; i < x->subkeys().size(); ++i) {
            pending.emplace_back(x->subkeys()[i].get(), y->subkeys()[i].get());
        }
    }
    return true;
}

} // namespace platform::hive
