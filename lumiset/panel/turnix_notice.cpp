// A notice in the thumb wheel's status window, shown the way an item's hint is but without the
// wheel's directions: the window's first line carries it and the next item selection brings the
// whole list back.
#include "panel/turnix_library.h"

DWORD CTurnixLibrary::ShowNotice(const std::string& text) {
    if (!m_open) {
        return 0;
    }
    m_texts[kHintText] = text;
    m_notice = TurnixHint{m_texts[kHintText].c_str(), "", "", "", "", 0, 0};
    m_listMode = FALSE;
    return m_OtChangeStatusWindow != nullptr
               ? m_OtChangeStatusWindow(m_connection, kTurnixModeHint, &m_notice)
               : 0;
}
