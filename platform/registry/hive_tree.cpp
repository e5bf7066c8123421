#include "registry/hive_tree.h"

#include <algorithm>

namespace platform::hive {
namespace {

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows orders names in upper case, so '_' and the other signs between 'Z' and 'a' come
// after the letters.
unsigned char upper(char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

} // namespace

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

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

const Key* Key::find(const std::vector<std::string>& path) const {
    return const_cast<Key*>(this)->find(path);
}

bool identical(const Key& a, const Key& b) {
    if (a.name() != b.name() || a.values().size() != b.values().size() ||
        a.subkeys().size() != b.subkeys().size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.values().size(); ++i) {
        const Value& x = a.values()[i];
        const Value& y = b.values()[i];
        if (x.name != y.name || x.type != y.type || x.data != y.data) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.subkeys().size(); ++i) {
        if (!identical(*a.subkeys()[i], *b.subkeys()[i])) {
            return false;
        }
    }
    return true;
}

} // namespace platform::hive
