// The keys and values of one hive in memory. Names compare without regard to ASCII case and
// keep the case they were created with. Subkeys stand in the order Windows lists them, by name
// without regard to case, however they were created or read; values keep their order of
// creation.
// Nothing here recurses: a tree as deep as memory allows is built, compared and destroyed on a
// small stack.
// Free of any other platform code: the hive parser and its fuzz target build on it alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::hive {

bool sameName(std::string_view a, std::string_view b);
// Whether a key named `a` is listed before one named `b`: names compared with ASCII letters in
// upper case, byte by byte.
bool listedBefore(std::string_view a, std::string_view b);

struct Value {
    std::string name; // "" is the key's default value
    std::uint32_t type = 0;
    std::string data; // the stored bytes, exactly as given
};

class Key {
  public:
    explicit Key(std::string name = {}) : name_(std::move(name)) {}
    ~Key();
    Key(Key&&) noexcept = default;
    Key& operator=(Key&& other) noexcept;

    const std::string& name() const { return name_; }

    const std::vector<std::unique_ptr<Key>>& subkeys() const { return subkeys_; }
    Key* subkey(std::string_view name) const;
    // The existing subkey of that name, or a new one in its place by name.
    Key& addSubkey(std::string_view name);
    // Removes a subkey with everything below it; false when there is none of that name.
    bool removeSubkey(std::string_view name);

    const std::vector<Value>& values() const { return values_; }
    const Value* value(std::string_view name) const;
    // Replaces the data and type of an existing value (keeping its name's case) or appends one.
    void setValue(std::string_view name, std::uint32_t type, std::string data);
    bool removeValue(std::string_view name);

    // The key at a path of names below this one, or null.
    Key* find(const std::vector<std::string>& path);
    const Key* find(const std::vector<std::string>& path) const;

  private:
    std::string name_;
    std::vector<std::unique_ptr<Key>> subkeys_;
    std::vector<Value> values_;
};

// Same names (case and all), values and subkeys in the same order.
bool identical(const Key& a, const Key& b);

} // namespace platform::hive
