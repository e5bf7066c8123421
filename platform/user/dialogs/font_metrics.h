// How big the text of a template font is. Until real fonts measure text, fixed stand-in metrics
// answer here; this is the one place that the font measurement will replace.
#pragma once

#include <string_view>

namespace platform::dialogs {

// The face and size that controls measure their text in until they are given fonts, and that
// the message box's template names.
inline constexpr const char* kDefaultFace = "MS Shell Dlg";
inline constexpr int kDefaultPointSize = 8;

struct FontMetrics {
    int pixelHeight;    // the cell height, as a font's metrics report it
    int letterWidthSum; // the widths of the 52 letters A-Z and a-z added up
};

// Stand-in metrics at 96 dots per inch. A face naming a Japanese Gothic ("ゴシック" or
// "Gothic") has a twelfth of the em as internal leading and letters of 5/8 em on average (room
// for Japanese text drawn in the installed Gothic at the template's size, with a margin); every
// other face is taken as the sans-serif default, with a fifth of the em as internal leading and
// letters of half an em. So 8 points of the default give base units 6 x 13, 9 points of the
// Gothic 8 x 13.
FontMetrics measureFont(std::string_view face, int pointSize);

struct TextExtent {
    int cx;
    int cy;
};

// The extent of one line of UTF-8 text: East Asian wide characters take a full em, everything
// else the average letter width.
TextExtent measureText(std::string_view face, int pointSize, std::string_view text);

} // namespace platform::dialogs
