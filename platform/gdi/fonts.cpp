#include "gdi/fonts.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "kernel/instance.h"
#include "user/dialogs/dialog_units.h"

namespace platform::gdi {
namespace {

// Helvetica's metrics come closest to the classic dialog face; Japanese text in it falls back
// to the Gothic rather than to whatever fontconfig finds first.
constexpr const char* kDefaultFamily = "Nimbus Sans,Liberation Sans,DejaVu Sans,IPAPGothic";
constexpr const char* kGothicFamily = "IPAPGothic,IPAGothic,Nimbus Sans";
constexpr const char* kDefaultFace = "MS Shell Dlg";
constexpr int kDefaultPoints = 8;
constexpr std::uintptr_t kFirstFont = 0x58000000;

bool containsFolded(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < word.size() && same; ++j) {
            char c = text[i + j];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            same = c == word[j];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

struct FontTable {
    std::mutex mutex;
    std::map<std::pair<std::string, int>, HFONT> byFace;
    std::vector<FontSpec> specs; // handle kFirstFont + 4 * index
    // The template's face and points of each handle, until its size is fitted: a dialog made
    // while the font configuration still loads does not wait for it, only its first text does.
    std::vector<std::optional<std::pair<std::string, int>>> unfitted;
};

FontTable& table() {
    return service<FontTable>();
}

// One font map and context for the process, so that they can be given back when it ends
// (per-thread default font maps would outlive the instance and show as leaks).
struct TextEngine {
    std::mutex mutex;
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
    TextEngine() {
        map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 96);
    }
    // cairo's font caches and fontconfig's configuration stay until the process ends: other
    // threads (pango's font sorting among them) and services that go later may still hold
    // fonts, and resetting the caches under a live font aborts in cairo.
    ~TextEngine() {
        g_object_unref(context);
        g_object_unref(map);
    }
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;
};

TextEngine& engine() {
    return service<TextEngine>();
}

int pixelsOf(int points) {
    return (points * 96 + 36) / 72;
}

// The average width of the 52 letters at a pixel size.
double averageLetter(const std::string& family, int pixels) {
    const auto lock = lockText();
    LayoutPtr layout = layoutText(FontSpec{family, pixels},
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return width / 52.0;
}

// Dialogs are laid out in the classic faces' base units; an installed face may run wider. Text
// is drawn a pixel or two smaller when that keeps it within the room the layout gives it.
int fittedPixels(const std::string& family, const std::string& face, int points) {
    const int nominal = pixelsOf(points);
    const double room = dialogs::baseUnitsOf(face.c_str(), points).x + 0.5;
    int pixels = nominal;
    while (pixels > nominal - 2 && averageLetter(family, pixels) > room) {
        --pixels;
    }
    return pixels;
}

} // namespace

void startTextEngine() {
    engine();
}

std::string familyFor(std::string_view face) {
    if (face.find("ゴシック") != std::string_view::npos || containsFolded(face, "gothic")) {
        return kGothicFamily;
    }
    return kDefaultFamily;
}

HFONT internFont(std::string_view face, int pointSize) {
    auto& fonts = table();
    auto key = std::make_pair(std::string(face), pointSize);
    std::lock_guard lock(fonts.mutex);
    if (auto it = fonts.byFace.find(key); it != fonts.byFace.end()) {
        return it->second;
    }
    const auto handle = reinterpret_cast<HFONT>(kFirstFont + 4 * fonts.specs.size());
    fonts.specs.push_back(FontSpec{familyFor(face), pixelsOf(pointSize > 0 ? pointSize : 8)});
    fonts.unfitted.emplace_back(std::make_pair(key.first, pointSize > 0 ? pointSize : 8));
    fonts.byFace.emplace(std::move(key), handle);
    return handle;
}

FontSpec fontSpec(HFONT font) {
    const auto value = reinterpret_cast<std::uintptr_t>(font);
    auto& fonts = table();
    std::optional<std::pair<std::string, int>> request;
    std::size_t index = 0;
    {
        std::lock_guard lock(fonts.mutex);
        if (value < kFirstFont || (value - kFirstFont) % 4 != 0 ||
            (value - kFirstFont) / 4 >= fonts.specs.size()) {
            return FontSpec{familyFor(kDefaultFace), pixelsOf(kDefaultPoints)};
        }
        index = (value - kFirstFont) / 4;
        if (!fonts.unfitted[index]) {
            return fonts.specs[index];
        }
        request = fonts.unfitted[index];
    }
    // Measured without the table's lock; two threads asking at once find the same size.
    const int pixels = fittedPixels(familyFor(request->first), request->first, request->second);
    std::lock_guard lock(fonts.mutex);
    fonts.specs[index].pixelSize = pixels;
    fonts.unfitted[index].reset();
    return fonts.specs[index];
}

std::unique_lock<std::mutex> lockText() {
    return std::unique_lock(engine().mutex);
}

LayoutPtr layoutText(const FontSpec& font, std::string_view text) {
    LayoutPtr layout(pango_layout_new(engine().context));
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.family.c_str());
    pango_font_description_set_absolute_size(description, font.pixelSize * PANGO_SCALE);
    if (font.bold) {
        pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
    }
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

} // namespace platform::gdi
