// Where the status window's parts go: a caption band, then one line per entry or hint line.
// Painting and hit testing share it.
#pragma once

#include <optional>

#include "status_model.h"
#include "win/user.h"

namespace turnix {

struct StatusLayout {
    int width = 0;  // client area
    int height = 0; // client area
    int captionHeight = 22;
    int lineHeight = 20;
    int margin = 8;
};

// Sized to the widest text in the window's font, within limits.
StatusLayout layOut(HWND window, const StatusModel& model);
// The line under a client point, nothing on the caption or below the last line.
std::optional<std::size_t> lineAt(const StatusLayout& layout, const StatusModel& model,
                                  POINT client);
// The whole client area.
void paintStatus(HDC dc, const StatusLayout& layout, const StatusModel& model);

} // namespace turnix
