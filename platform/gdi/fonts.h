// Fonts: a template's face and point size become an installed family at a pixel size. The
// classic dialog faces and unknown ones take the default sans face; Japanese Gothic faces take
// the installed Japanese Gothic. Text is laid out with pango on the calling thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Before glib: its TRUE and FALSE give way to the platform's.
#include "win/user.h"

#include <pango/pangocairo.h>

namespace platform::gdi {

struct FontSpec {
    std::string family; // a fontconfig family list
    int pixelSize = 0;  // the em at 96 dots per inch
    bool bold = false;
};

// The installed family list for a template face.
std::string familyFor(std::string_view face);
// The same face and size always give the same handle; handles live as long as the process.
HFONT internFont(std::string_view face, int pointSize);
// The font of a handle; the default dialog font for null or an unknown handle.
FontSpec fontSpec(HFONT font);

// Text is laid out and drawn on one pango context of the process, one thread at a time: hold
// this lock from making a layout until it is drawn and gone. Never take an image's lock while
// holding it.
std::unique_lock<std::mutex> lockText();

// A layout of one text in the font; owned by the caller, who holds the text lock.
struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;
LayoutPtr layoutText(const FontSpec& font, std::string_view text);

// Makes the font map now, which has fontconfig read its configuration and caches on a thread of
// its own: a process about to show windows calls it early, so that the loading runs beside its
// other start-up work instead of holding up the first text measured.
void startTextEngine();

} // namespace platform::gdi
