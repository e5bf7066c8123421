// Failures the framework's own graph and builder never produce, brought about by a stand-in
// server registered under their classes: a graph that refuses IID_IMediaControl, and a builder
// whose render to the default renderer answers a success code other than S_OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/registration.h"
#include "platform/media/test_hooks.h"
#include "preview_fixture.h"
#include "win/ole.h"
#include "win/registry.h"

namespace previewtest {
namespace {

constexpr COLORREF kBlue = 0x00FF0000;
constexpr const char* kFakeServer = FAKE_MEDIA_CLASSES_PATH;

// Closes the message box that is up when its posted turn comes, keeping the box's text.
class BoxAnswerer {
  public:
    BoxAnswerer() {
        WNDCLASSA answererClass{};
        answererClass.lpfnWndProc = &procedure;
        answererClass.lpszClassName = "PreviewBoxAnswerer";
        RegisterClassA(&answererClass);
        window_ = CreateWindowExA(0, "PreviewBoxAnswerer", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~BoxAnswerer() { DestroyWindow(window_); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // Answers the box that the next modal loop of this thread shows.
    void answerNext() { PostMessageA(window_, WM_APP, 0, 0); }

    std::vector<std::string> texts;

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) {
            auto* self = reinterpret_cast<BoxAnswerer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
            HWND box = GetActiveWindow();
            char body[512] = {};
            if (box != nullptr && GetDlgItemTextA(box, 0xFFFF, body, sizeof body) > 0) {
                self->texts.emplace_back(body);
                SendMessageA(box, WM_COMMAND, IDOK, 0);
            }
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
};

class FakeClassTest : public PreviewTest {
  protected:
    void standIn(const CLSID& clsid) {
        ASSERT_TRUE(platform::media::registerInprocServer(clsid, "Stand-in", kFakeServer));
        standIn_ = clsid;
    }
    static void setDisplayRenderAnswer(HRESULT answer) {
        HKEY key = nullptr;
        const std::string path = "CLSID\\" + platform::media::guidText(CLSID_CaptureGraphBuilder);
        ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        const DWORD value = static_cast<DWORD>(answer);
        EXPECT_EQ(RegSetValueExA(key, "DisplayRenderAnswer", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // After TearDown: nothing of the framework or of the stand-in server is left.
    void expectAllGivenBack(long liveBefore) {
        EXPECT_EQ(preview.TearDown(), 1);
        EXPECT_EQ(pointersSet(), "- - - - - - -");
        EXPECT_EQ(platform::media::liveObjects(), liveBefore);
        EXPECT_EQ(mediatest::canUnloadServer(standIn_), S_OK) << "stand-ins left";
    }

  private:
    CLSID standIn_{};
};

// The graph refuses its run/stop interface: the one message, shown once, and the build stops
// with the pointers obtained so far and the control as it was.
class MediaControlRefusedTest : public FakeClassTest,
                                public ::testing::WithParamInterface<DWORD> {};

TEST_P(MediaControlRefusedTest, ShowsTheMessageOnceAndKeepsWhatWasObtained) {
    standIn(CLSID_FilterGraph);
    useFamily(GetParam());
    preview.SetBackColor(kBlue);
    const long before = platform::media::liveObjects();
    BoxAnswerer boxes;
    boxes.answerNext();

    EXPECT_EQ(build(), 0);

    EXPECT_EQ(boxes.texts, std::vector<std::string>{"QueryInterface(MediaControl) failed."});
    EXPECT_EQ(pointersSet(), "B F G S W - -");
    // The stand-in is what the build got as its graph.
    ComPtr<IMediaControl> control;
    EXPECT_EQ(preview.m_graph->QueryInterface(IID_IMediaControl, control.putVoid()), E_NOINTERFACE);
    EXPECT_EQ(preview.m_videoWidth, 320);
    EXPECT_EQ(preview.m_backColor, kBlue);
    expectAllGivenBack(before);
}

INSTANTIATE_TEST_SUITE_P(Families, MediaControlRefusedTest,
                         ::testing::Values(VER_PLATFORM_WIN32_WINDOWS, VER_PLATFORM_WIN32_NT),
                         [](const auto& info) {
                             return std::string(info.param == VER_PLATFORM_WIN32_NT ? "NT"
                                                                                    : "Win9x");
                         });

// The render to the default renderer answers a success code: only exactly S_OK passes on
// Windows 9x, and any success passes on Windows NT.
struct RenderAnswerCase {
    const char* name;
    DWORD family;
    HRESULT answer;
    int built;
    const char* pointers;
};

const RenderAnswerCase kRenderAnswers[] = {
    {"Win9xOk", VER_PLATFORM_WIN32_WINDOWS, S_OK, 1, "B F G S W M K"},
    {"Win9xFalse", VER_PLATFORM_WIN32_WINDOWS, S_FALSE, 0, "B F G S - - -"},
    {"Win9xNoPreviewPin", VER_PLATFORM_WIN32_WINDOWS, VFW_S_NOPREVIEWPIN, 0, "B F G S - - -"},
    {"NtFalse", VER_PLATFORM_WIN32_NT, S_FALSE, 1, "B F G S W M -"},
    {"NtNoPreviewPin", VER_PLATFORM_WIN32_NT, VFW_S_NOPREVIEWPIN, 1, "B F G S W M -"},
};

class RenderAnswerTest : public FakeClassTest,
                         public ::testing::WithParamInterface<RenderAnswerCase> {};

TEST_P(RenderAnswerTest, OnlyTheRecipesAcceptedAnswersPass) {
    const RenderAnswerCase& c = GetParam();
    standIn(CLSID_CaptureGraphBuilder);
    setDisplayRenderAnswer(c.answer);
    useFamily(c.family);
    preview.SetBackColor(kBlue);
    const long before = platform::media::liveObjects();
    BoxAnswerer boxes;
    boxes.answerNext(); // answers a box should one come up

    EXPECT_EQ(build(), c.built);

    EXPECT_TRUE(boxes.texts.empty()) << "a failed render shows no message";
    // The 9x failure stops at the render: no renderer window was asked for.
    EXPECT_EQ(pointersSet(), c.pointers);
    EXPECT_EQ(preview.m_videoWidth, c.family == VER_PLATFORM_WIN32_NT ? 319 : 320);
    expectAllGivenBack(before);
}

INSTANTIATE_TEST_SUITE_P(Answers, RenderAnswerTest, ::testing::ValuesIn(kRenderAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace previewtest
