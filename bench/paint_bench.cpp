// Painting a dialog of the settings panel's size: a full repaint of its 42 controls, and one
// slider invalidated and painted as a thumb-wheel turn does, against a copy of the dialog's
// whole image (what the display takes after each paint) measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "panel_dialog.h"
#include "platform/root.h"
#include "platform/screenshot.h"

namespace {

// Painting needs no camera: a platform root of its own, removed at the end.
class PaintRoot {
  public:
    PaintRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vistrel-paint-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
            ::setenv("VISTREL_ROOT", root_.c_str(), 1);
            platform::setRootDirectory(root_);
        }
    }
    ~PaintRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PaintRoot(const PaintRoot&) = delete;
    PaintRoot& operator=(const PaintRoot&) = delete;

  private:
    std::filesystem::path root_;
};

struct Panel {
    PaintRoot root;
    bench::PanelDialog panel = bench::panelDialog(false);
    HWND dialog = bench::showPanel(panel);
};

Panel& panel() {
    static Panel shown;
    return shown;
}

void BM_FullRepaint(benchmark::State& state) {
    HWND dialog = panel().dialog;
    for (auto _ : state) {
        RedrawWindow(dialog, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_SliderInvalidateAndPaint(benchmark::State& state) {
    HWND slider = GetDlgItem(panel().dialog, bench::kPanelSlider);
    int position = 0;
    for (auto _ : state) {
        position = (position + 1) % 64;
        SendMessageA(slider, TBM_SETPOS, TRUE, position);
        UpdateWindow(slider);
    }
}
BENCHMARK(BM_SliderInvalidateAndPaint)->Unit(benchmark::kMicrosecond);

// The peer: one copy of the whole dialog image.
void BM_CopyDialogImage(benchmark::State& state) {
    HWND dialog = panel().dialog;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::windowPixels(dialog));
    }
}
BENCHMARK(BM_CopyDialogImage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
