// Hands the thumb-wheel library's descriptor reader lists and hints built from arbitrary words
// and texts, then works the wheel over what it took, and checks what must always hold: texts
// are valid UTF-8 within their limit, a taken list has its entries and a current one inside
// it, and every code sent names an entry of the list shown.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "descriptors.h"
#include "status_model.h"

namespace {

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        }
        return v;
    }
    // Mostly the value a program writes, sometimes anything.
    std::uint32_t wordOr(std::uint32_t usual) { return byte() < 224 ? usual : word(); }
    // A zero-terminated text of up to 300 bytes, or none.
    const char* text(std::vector<std::unique_ptr<std::string>>& keep) {
        // A length byte of 255 gives no text. Lengths above 200 read 100 more bytes, so 230 reads
        // up to 330. Reading stops early when the input runs out.
        const std::uint8_t length = byte();
        if (length == 255) {
            return nullptr;
        }
        auto text = std::make_unique<std::string>();
        for (unsigned i = 0; i < length + (length > 200 ? 100u : 0u) && !empty(); ++i) {
            const char c = static_cast<char>(byte());
            // Zero bytes become 'z' so the text is not cut short at its terminator.
            text->push_back(c == 0 ? 'z' : c);
        }
        // Each string is owned through unique_ptr in keep, which lives for the whole run. Its
        // c_str pointer stays put when keep grows.
        keep.push_back(std::move(text));
        return keep.back()->c_str();
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Walks the text by lead byte. Below 0x80 takes 1 byte, 0xC2 to 0xDF takes 2, 0xE0 to 0xEF takes
// 3, and 0xF0 and up takes 4. Leads from 0x80 to 0xC1 are refused. Each byte that follows must
// match 10xxxxxx, and no sequence may run past the end. For example, C3 A9 has lead 0xC3 (size 2)
// and A9 & 0xC0 == 0x80.
void checkText(const std::string& text) {
    check(text.size() <= turnix::kMaxText);
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        check(lead < 0x80 || lead >= 0xC2);
        check(at + size <= text.size());
        for (std::size_t i = 1; i < size; ++i) {
            check((static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80);
        }
        at += size;
    }
}

// A list as a program might hand it over: the entries it points to are there.
struct FuzzList {
    std::vector<OtListEntry> entries;
    OtListDescriptor descriptor{};
};

FuzzList makeList(Input& in, std::vector<std::unique_ptr<std::string>>& keep) {
    FuzzList list;
    // The count is 0 to 79. A list with no entries must be refused, because checkList aborts on an
    // empty list.
    const std::size_t count = in.byte() % 80;
    for (std::size_t i = 0; i < count; ++i) {
        const DWORD size = in.wordOr(kTurnixEntrySize);
        const char* text = in.text(keep);
        const DWORD reserved = in.wordOr(0);
        // Three entries in four are enabled.
        const DWORD enabled = in.byte() % 4 == 0 ? 0 : 1;
        list.entries.push_back(OtListEntry{size, text, reserved, enabled});
    }
    list.descriptor.size = in.wordOr(kTurnixListSize);
    // A zero byte hands over a null entry pointer while the count stays as it was.
    list.descriptor.entries = in.byte() == 0 ? nullptr : list.entries.data();
    list.descriptor.count = static_cast<DWORD>(count);
    // A first byte below 200 reads a second byte and takes it modulo count + 1. The result lies
    // from 0 to count, and count itself is one past the last entry. Otherwise any word is taken.
    list.descriptor.current = in.byte() < 200 ? in.byte() % (count + 1) : in.word();
    list.descriptor.ring = in.word();
    list.descriptor.caption = in.text(keep);
    list.descriptor.unused = in.word();
    list.descriptor.end = in.wordOr(0xFFFFFFFFu);
    return list;
}

// Whatever readList takes must have 1 to kMaxEntries entries, a current index inside them, and
// valid texts.
void checkList(const turnix::List& list) {
    check(!list.entries.empty() && list.entries.size() <= turnix::kMaxEntries);
    check(list.current < list.entries.size());
    checkText(list.caption);
    for (const auto& entry : list.entries) {
        checkText(entry.text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    std::vector<std::unique_ptr<std::string>> keep;
    turnix::StatusModel model;
    // These are the entry counts of the main and shift lists last shown. A count of 0 means none
    // has been shown since the start or since the last move to the launch state.
    std::size_t listSize = 0;
    std::size_t shiftSize = 0;
    while (!in.empty()) {
        std::vector<turnix::Code> codes;
        switch (in.byte() % 9) {
        case 0: {
            FuzzList list = makeList(in, keep);
            if (auto taken = turnix::readList(&list.descriptor)) {
                checkList(*taken);
                // The main list must keep every entry it was handed. The shift list is held only
                // to checkList.
                check(taken->entries.size() == list.entries.size());
                listSize = taken->entries.size();
                model.showList(std::move(*taken));
            }
            break;
        }
        case 1: {
            FuzzList list = makeList(in, keep);
            if (auto taken = turnix::readList(&list.descriptor)) {
                checkList(*taken);
                shiftSize = taken->entries.size();
                model.setShiftList(std::move(*taken));
            }
            break;
        }
        case 2: {
            OtHint hint{in.text(keep), in.text(keep), in.text(keep), in.text(keep),
                        in.text(keep), in.byte(),     in.byte()};
            auto taken = turnix::readHint(&hint);
            // readHint must take any hint, including one whose texts are null (length byte 255) or
            // overlong.
            check(taken.has_value());
            for (const std::string* text :
                 {&taken->name, &taken->detail, &taken->up, &taken->down, &taken->confirm}) {
                checkText(*text);
            }
            model.showHint(std::move(*taken));
            break;
        }
        case 3:
            // The byte is read as signed, so a turn ranges from -128 to 127.
            codes = model.turn(static_cast<int>(static_cast<std::int8_t>(in.byte())));
            break;
        case 4:
            codes = model.press();
            break;
        case 5:
            codes = model.choose(in.byte());
            break;
        case 6:
            model.setShifted(in.byte() & 1);
            break;
        case 7:
            // Setting a current entry may only succeed once a list of that kind has been shown.
            if (model.setCurrent(in.word() % 100)) {
                check(listSize > 0);
            }
            if (model.setShiftCurrent(in.word() % 100)) {
                check(shiftSize > 0);
            }
            break;
        default:
            model.moveToLaunchState();
            // The launch state drops both lists, so later codes must not name any entry.
            listSize = shiftSize = 0;
            break;
        }
        // The current index must lie inside the list shown, or be 0 when there is none.
        check(model.current() < std::max<std::size_t>(listSize, 1));
        check(model.shiftCurrent() < std::max<std::size_t>(shiftSize, 1));
        check(model.lines().size() <= model.mostLines());
        for (const auto& code : codes) {
            // The low 16 bits name the entry, and kTurnixShiftedList picks the shift list. For
            // moves and presses, no other bit may be set.
            const bool shifted = (code.data & kTurnixShiftedList) != 0;
            const std::size_t entry = code.data & 0xFFFF;
            switch (code.code) {
            case kTurnixCodeMove:
            case kTurnixCodePress:
                check((code.data & ~(kTurnixShiftedList | 0xFFFFu)) == 0);
                check(entry < (shifted ? shiftSize : listSize));
                break;
            case kTurnixCodeUp:
            case kTurnixCodeDown:
                // Up and down codes carry a value from 1 to 128.
                check(code.data > 0 && code.data <= 128);
                break;
            case kTurnixCodeConfirm:
                check(code.data == 0);
                break;
            default:
                // The model may send no code other than these five.
                check(false);
            }
        }
    }
    return 0;
}
