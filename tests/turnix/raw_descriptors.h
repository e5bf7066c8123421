// Descriptors written word by word as a program lays them out, not through the library's
// structures: 32-bit words, and pointer words of a pointer's width at their natural alignment.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace turnixtest {

// Value is 4 bytes, Pointer the width of a pointer, Byte 1 byte.
enum class Word { Value, Pointer, Byte };

class RawRecord {
  public:
    // Each word is placed at the next multiple of its own size. On 64 bits, Value, Pointer, Value,
    // Value lands at offsets 0, 8, 16, 20 for 24 bytes; on 32 bits at 0, 4, 8, 12 for 16 bytes.
    explicit RawRecord(std::initializer_list<Word> layout) {
        std::size_t at = 0;
        for (Word word : layout) {
            const std::size_t size = word == Word::Pointer ? sizeof(void*)
                                     : word == Word::Byte  ? 1
                                                           : 4;
            at = (at + size - 1) / size * size;
            offsets_.push_back(at);
            at += size;
        }
        // Storage is rounded up to whole pointer-sized words and zero-filled, so words never set
        // read 0. On 64 bits the hint's 42 bytes become 6 words.
        bytes_.assign((at + sizeof(void*) - 1) / sizeof(void*), 0);
    }
    // Word n counts from 1, as the layout tables do.
    void set(std::size_t n, std::uint32_t value) { put(n, &value, sizeof value); }
    void setByte(std::size_t n, std::uint8_t value) { put(n, &value, 1); }
    void setPointer(std::size_t n, const void* value) { put(n, &value, sizeof value); }
    const void* data() const { return bytes_.data(); }

  private:
    void put(std::size_t n, const void* value, std::size_t size) {
        // at() throws std::out_of_range for n beyond the layout, and for 0, since n - 1 then
        // wraps.
        std::memcpy(reinterpret_cast<char*>(bytes_.data()) + offsets_.at(n - 1), value, size);
    }
    std::vector<std::uintptr_t> bytes_; // aligned for pointers
    std::vector<std::size_t> offsets_;
};

// Words are 16, the text pointer, 0, then the enabled flag; the text itself is not copied, so it
// must outlive the record.
inline RawRecord rawEntry(const char* text, std::uint32_t enabled = 1) {
    RawRecord entry{Word::Value, Word::Pointer, Word::Value, Word::Value};
    entry.set(1, 16);
    entry.setPointer(2, text);
    entry.set(3, 0);
    entry.set(4, enabled);
    return entry;
}

// A list descriptor whose entries lie one after another, as an array of entries does.
class RawList {
  public:
    // The entries point into the member `texts_`, and the list into `packed_` and `caption_`, so
    // all of them live exactly as long as this RawList.
    RawList(const std::vector<std::string>& texts, std::uint32_t current = 0,
            std::uint32_t ring = 1)
        : texts_(texts) {
        for (const std::string& text : texts_) {
            entries_.push_back(rawEntry(text.c_str()));
        }
        pack();
        list.set(1, 32);
        list.setPointer(2, packed_.data());
        list.set(3, static_cast<std::uint32_t>(texts_.size()));
        list.set(4, current);
        list.set(5, ring);
        list.setPointer(6, caption_.c_str());
        list.set(7, 0);
        list.set(8, 0xFFFFFFFFu);
    }
    RawRecord& entry(std::size_t index) { return entries_.at(index); }
    // After changing an entry: lay the entries out again.
    void pack() {
        // The entry stride 2 * sizeof(void*) + 8 equals rawEntry's size: 24 bytes on 64 bits, 16
        // on 32.
        const std::size_t size = 2 * sizeof(void*) + 8;
        // One spare word on top; four entries on 64 bits need 96 / 8 + 1 = 13 words.
        packed_.assign(entries_.size() * size / sizeof(std::uintptr_t) + 1, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::memcpy(reinterpret_cast<char*>(packed_.data()) + i * size, entries_[i].data(),
                        size);
        }
        // assign may move the buffer, so word 2 is written again after every pack.
        list.setPointer(2, packed_.data());
    }
    const void* data() const { return list.data(); }

    // Public, so a test can change any list word after construction.
    RawRecord list{Word::Value, Word::Pointer, Word::Value, Word::Value,
                   Word::Value, Word::Pointer, Word::Value, Word::Value};

  private:
    std::vector<std::string> texts_;
    std::string caption_ = "Vistrel";
    std::vector<RawRecord> entries_;
    std::vector<std::uintptr_t> packed_;
};

inline RawRecord rawHint(const char* name, const char* detail, const char* up, const char* down,
                         const char* confirm) {
    // Five text pointers followed by two bytes that stay zero.
    RawRecord hint{Word::Pointer, Word::Pointer, Word::Pointer, Word::Pointer,
                   Word::Pointer, Word::Byte,    Word::Byte};
    hint.setPointer(1, name);
    hint.setPointer(2, detail);
    hint.setPointer(3, up);
    hint.setPointer(4, down);
    hint.setPointer(5, confirm);
    return hint;
}

} // namespace turnixtest
