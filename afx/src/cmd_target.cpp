#include "afx/cmd_target.h"

namespace afx {

const MessageMapEntry* findEntry(const MessageMap* map, UINT message, UINT code, UINT id) {
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->handler != nullptr; ++entry) {
            const bool sameMessage = entry->registered != nullptr
                                         ? *entry->registered == message && message != 0
                                         : entry->message == message;
            if (sameMessage && entry->code == code && id >= entry->firstId && id <= entry->lastId) {
                return entry;
            }
        }
    }
    return nullptr;
}

HDC dcOf(const Message& message) {
    return reinterpret_cast<HDC>(message.wParam);
}

} // namespace afx

CCmdTarget::~CCmdTarget() = default;

const afx::MessageMap* CCmdTarget::GetThisMessageMap() {
    static const afx::MessageMapEntry none[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const afx::MessageMap map{nullptr, none};
    return &map;
}

const afx::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

bool CCmdTarget::dispatch(afx::Message& message, UINT key, UINT code, UINT id) {
    const afx::MessageMapEntry* entry = afx::findEntry(GetMessageMap(), key, code, id);
    return entry != nullptr && entry->handler(*this, message);
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, afx::Message& message) {
    return dispatch(message, WM_COMMAND, static_cast<UINT>(code), id) ? TRUE : FALSE;
}
