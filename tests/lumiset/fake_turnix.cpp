// The recording stand-in for the thumb-wheel library (see fake_turnix.h).
#include "fake_turnix.h"

#include <cstdint>
#include <cstring>

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr DWORD kModeList = 0x100;
constexpr DWORD kModeHint = 0x10000;
// The library never reads more entries than this.
constexpr DWORD kMostEntries = 64;

faketurnix::State& state() {
    static faketurnix::State instance;
    return instance;
}

// Walks a descriptor word by word as the library does.
class WordReader {
  public:
    explicit WordReader(const void* at) : m_base(static_cast<const unsigned char*>(at)) {}

    DWORD number() {
        DWORD value;
        std::memcpy(&value, m_base + m_offset, sizeof value);
        m_offset += sizeof value;
        return value;
    }
    const void* pointer() {
        align(sizeof(void*));
        const void* value;
        std::memcpy(&value, m_base + m_offset, sizeof value);
        m_offset += sizeof value;
        return value;
    }
    std::string text() {
        const auto* value = static_cast<const char*>(pointer());
        return value != nullptr ? value : "(null)";
    }
    BYTE byte() { return m_base[m_offset++]; }
    // Pads to the next multiple of `size`, as the next element of an array starts there.
    void align(std::size_t size) { m_offset = (m_offset + size - 1) / size * size; }
    std::size_t offset() const { return m_offset; }

  private:
    const unsigned char* m_base;
    std::size_t m_offset = 0;
};

faketurnix::ListSeen readList(const void* descriptor) {
    faketurnix::ListSeen list;
    WordReader words(descriptor);
    list.size = words.number();
    const void* entries = words.pointer();
    list.hasEntries = entries != nullptr;
    list.count = words.number();
    list.current = words.number();
    list.ring = words.number();
    list.caption = words.text();
    list.unused = words.number();
    list.end = words.number();
    list.bytes = words.offset();
    if (entries != nullptr) {
        WordReader entry(entries);
        for (DWORD i = 0; i < list.count && i < kMostEntries; ++i) {
            faketurnix::EntrySeen seen;
            seen.size = entry.number();
            seen.text = entry.text();
            seen.reserved = entry.number();
            seen.enabled = entry.number();
            entry.align(sizeof(void*));
            list.entries.push_back(seen);
        }
    }
    return list;
}

faketurnix::HintSeen readHint(const void* descriptor) {
    faketurnix::HintSeen hint;
    WordReader words(descriptor);
    for (std::string& text : hint.texts)
        text = words.text();
    hint.first = words.byte();
    hint.second = words.byte();
    return hint;
}

faketurnix::Call& record(const char* name, DWORD connection) {
    faketurnix::Call call;
    call.name = name;
    call.connection = connection;
    state().calls.push_back(call);
    return state().calls.back();
}

void readDescriptor(faketurnix::Call& call, DWORD mode, const void* descriptor) {
    call.mode = mode;
    if (descriptor == nullptr)
        return;
    if (mode == kModeList)
        call.list = readList(descriptor);
    else if (mode == kModeHint)
        call.hint = readHint(descriptor);
}

} // namespace

FAKE_API faketurnix::State* FakeTurnix_State() {
    return &state();
}

FAKE_API DWORD OtOpenTurnix(HWND window, DWORD mode, const void* descriptor) {
    faketurnix::Call& call = record("OtOpenTurnix", 0);
    call.window = window;
    readDescriptor(call, mode, descriptor);
    return state().connection;
}

FAKE_API DWORD OtCloseTurnix(DWORD connection) {
    record("OtCloseTurnix", connection);
    return 1;
}

FAKE_API DWORD OtChangeStatusWindow(DWORD connection, DWORD mode, const void* descriptor) {
    readDescriptor(record("OtChangeStatusWindow", connection), mode, descriptor);
    return 1;
}

FAKE_API DWORD OtChangeStatusWindowOnShift(DWORD connection, DWORD mode, const void* descriptor) {
    readDescriptor(record("OtChangeStatusWindowOnShift", connection), mode, descriptor);
    return 1;
}

#ifndef FAKE_TURNIX_PARTIAL
FAKE_API DWORD OtChangeListViewDefaultItem(DWORD connection, DWORD item) {
    record("OtChangeListViewDefaultItem", connection).item = item;
    return 1;
}

FAKE_API DWORD OtMoveToLaunchState(DWORD connection) {
    record("OtMoveToLaunchState", connection);
    return 1;
}
#endif

FAKE_API DWORD OtChangeListViewDefaultItemOnShift(DWORD connection, DWORD item) {
    record("OtChangeListViewDefaultItemOnShift", connection).item = item;
    return 1;
}
