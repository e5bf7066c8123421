#include "user/dialogs/font_metrics.h"

#include "user/dialogs/dialog_units.h"

namespace platform::dialogs {
namespace {

bool isGothic(std::string_view face) {
    if (face.find("ゴシック") != std::string_view::npos) {
        return true;
    }
    constexpr std::string_view kGothic = "gothic";
    for (std::size_t i = 0; i + kGothic.size() <= face.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < kGothic.size() && same; ++j) {
            char c = face[i + j];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            same = c == kGothic[j];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

int emPixels(int pointSize) {
    return mulDiv(pointSize, 96, 72);
}

// Decodes one code point of UTF-8; a broken sequence counts byte by byte.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    if (at + static_cast<std::size_t>(length) > text.size()) {
        length = 1;
    }
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return code;
}

bool isWide(char32_t code) {
    const bool halfwidthForms = code >= 0xFF61 && code <= 0xFFDC;
    return code >= 0x1100 && !halfwidthForms;
}

} // namespace

FontMetrics measureFont(std::string_view face, int pointSize) {
    const int em = emPixels(pointSize);
    if (isGothic(face)) {
        // The installed Gothic's cell is a twelfth of an em taller than the em, and the Japanese
        // templates' texts (kana and kanji near an em each) need more room per dialog unit than
        // Latin letters would: at 5/8 em per letter they fit their controls at the face's size.
        return FontMetrics{em + em / 12, em * 52 * 5 / 8};
    }
    return FontMetrics{em + em / 5, em * 52 / 2};
}

TextExtent measureText(std::string_view face, int pointSize, std::string_view text) {
    const FontMetrics metrics = measureFont(face, pointSize);
    const int em = emPixels(pointSize);
    int width2x = 0; // in half pixels, so that averages add up without drift
    for (std::size_t at = 0; at < text.size();) {
        width2x += isWide(nextCodePoint(text, at)) ? 2 * em : metrics.letterWidthSum / 26;
    }
    return TextExtent{(width2x + 1) / 2, metrics.pixelHeight};
}

} // namespace platform::dialogs
