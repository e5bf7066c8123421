// Still pictures of the running dialog with the simulated camera: a shutter press keeps the
// frozen picture as a PNG in the user's pictures folder and the release lets the picture move;
// presses in one second get files of their own; a folder that cannot be written is reported
// and the picture moves again; Ctrl+S takes a still without the button; the user's switch
// leaves all of it out.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "capturesink/capture_sink.h"
#include "dialog_fixture.h"
#include "glimmercam/test_interface.h"
#include "platform/com_ptr.h"
#include "platform/input.h"
#include "platform/media/interfaces.h"
#include "platform/media/test_hooks.h"
#include "platform/overlay.h"
#include "platform/settings.h"
#include "shell/registered_messages.h"
#include "win/registry.h"

namespace dialogtest {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kPress = 5; // the camera's shutter values
constexpr DWORD kRelease = 0;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // blue, green, red, unused in memory
};

class StillsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value)
                                                       : std::nullopt);
        }
        home = root() / "home";
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        // The family whose picture is the whole frame, and a camera facing away, so the
        // picture shown is the frame as the filter made it, neither cut nor mirrored.
        platform::setPlatformFamily(VER_PLATFORM_WIN32_WINDOWS);
        installCamera();
        ASSERT_TRUE(capturesink::install());
        glimmercam::test::turn(1);
        platform::resetOverlay();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        DialogTest::TearDown();
    }

    fs::path stillsFolder() const { return home / "Pictures" / "Vistrel"; }
    std::vector<fs::path> stills() const {
        std::vector<fs::path> files;
        if (fs::exists(stillsFolder())) {
            for (const auto& entry : fs::directory_iterator(stillsFolder())) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    static void storeSwitch(DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orvo Corporation\\Vistrel", 0,
                                  nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "SaveStills", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
        RegCloseKey(key);
    }

    // The camera's button, then the library's message about it, once its worker has posted
    // it (after its capture and escape). `meanwhile` runs before the message is handled.
    void shutter(DWORD value, const std::function<void()>& meanwhile = {}) {
        glimmercam::test::pressShutter(value);
        MSG msg;
        int looks = 0;
        while (!PeekMessageA(&msg, nullptr, g_tessvidEventMessage, g_tessvidEventMessage,
                             PM_NOREMOVE)) {
            // The worker is a real thread: give it the processor, never a time-out.
            ASSERT_LT(++looks, 100000) << "the library never reported the shutter";
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (meanwhile) {
            meanwhile();
        }
        pump();
    }

    static VideoFrameInfo frames(const CCameraDlg& dialog) {
        platform::ComPtr<IVideoFrameAccess> access;
        VideoFrameInfo info{};
        if (dialog.preview().m_videoWindow != nullptr &&
            dialog.preview().m_videoWindow->QueryInterface(IID_IVideoFrameAccess,
                                                           access.putVoid()) == S_OK) {
            access->GetFrameInfo(&info);
        }
        return info;
    }
    static Picture shown(const CCameraDlg& dialog) {
        platform::ComPtr<IVideoFrameAccess> access;
        Picture picture;
        if (dialog.preview().m_videoWindow->QueryInterface(IID_IVideoFrameAccess,
                                                           access.putVoid()) != S_OK) {
            return picture;
        }
        VideoFrameInfo info{};
        access->GetFrameInfo(&info);
        picture.width = info.width;
        picture.height = info.height;
        picture.pixels.resize(static_cast<std::size_t>(info.width * info.height));
        access->CopyFrame(reinterpret_cast<BYTE*>(picture.pixels.data()),
                          static_cast<DWORD>(picture.pixels.size() * 4), nullptr);
        return picture;
    }
    static Picture readPng(const fs::path& file) {
        Picture picture;
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
            picture.width = cairo_image_surface_get_width(png);
            picture.height = cairo_image_surface_get_height(png);
            const int stride = cairo_image_surface_get_stride(png);
            const unsigned char* data = cairo_image_surface_get_data(png);
            for (int y = 0; y < picture.height; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
            }
        }
        cairo_surface_destroy(png);
        return picture;
    }
    // The mean difference of the colour channels of two pictures of one size.
    static double meanDifference(const Picture& a, const Picture& b) {
        double total = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                total += std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                  static_cast<int>((b.pixels[i] >> shift) & 0xFF));
            }
        }
        return total / static_cast<double>(a.pixels.size() * 3);
    }

    fs::path home;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(StillsTest, APressKeepsTheFrozenPictureAndTheReleaseLetsItMove) {
    // The filter makes its pictures on its own time; a moving scene would make the still and
    // the frame shown differ by however far the scene moved between them, which the machine's
    // load decides. Held, they differ only where the frame counter is drawn.
    glimmercam::test::holdScene(true);
    platform::media::ManualFramePacing pacing;
    CCameraDlg dialog;
    VideoFrameInfo beforePress{}, whileHeld{}, afterRelease{};
    Picture frozen;
    std::vector<fs::path> files;
    bool frozenOverlay = false;
    std::vector<DWORD> escapesAtPress;
    runDialog(dialog, [&] {
        pacing.step(3);
        platform::takeOverlayEscapeLog();
        shutter(kPress);
        for (const auto& escape : platform::takeOverlayEscapeLog()) {
            escapesAtPress.push_back(escape.code);
        }
        beforePress = frames(dialog);
        frozen = shown(dialog);
        files = stills();
        // The stream goes on behind the frozen picture.
        pacing.step(3);
        whileHeld = frames(dialog);
        frozenOverlay = platform::overlayState().frozen;
        shutter(kRelease);
        pacing.step(2);
        afterRelease = frames(dialog);
        dialog.EndDialog(IDCANCEL);
    });
    glimmercam::test::holdScene(false);
    EXPECT_EQ(escapesAtPress, std::vector<DWORD>{platform::kOverlayFreeze});

    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(files[0].filename().string(), std::regex(R"(Vistrel-\d{8}-\d{6}\.png)")))
        << files[0];
    const Picture still = readPng(files[0]);
    ASSERT_EQ(still.width, 320);
    ASSERT_EQ(still.height, 240);
    ASSERT_EQ(frozen.width, 320);
    ASSERT_EQ(frozen.height, 240);
    // The renderer shows the stream's format converted (its colours shared by pixel pairs);
    // the still is the filter's own picture.
    EXPECT_LT(meanDifference(still, frozen), 3.0);

    EXPECT_TRUE(frozenOverlay);
    EXPECT_GT(whileHeld.framesReceived, beforePress.framesReceived);
    EXPECT_EQ(whileHeld.framesDrawn, beforePress.framesDrawn);
    EXPECT_GT(afterRelease.framesDrawn, whileHeld.framesDrawn);
    EXPECT_FALSE(platform::overlayState().frozen);
}

TEST_F(StillsTest, APreviewTakenDownWhileTheButtonIsHeldComesBackMoving) {
    CCameraDlg dialog;
    bool frozenWhileHeld = false;
    bool frozenAfterSuspend = true;
    runDialog(dialog, [&] {
        shutter(kPress);
        frozenWhileHeld = platform::overlayState().frozen;
        dialog.SendMessage(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0);
        frozenAfterSuspend = platform::overlayState().frozen;
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(frozenWhileHeld);
    EXPECT_FALSE(frozenAfterSuspend);
    EXPECT_EQ(stills().size(), 1u);
}

TEST_F(StillsTest, TwentyPressesInARowGiveTwentyFiles) {
    CCameraDlg dialog;
    runDialog(dialog, [&] {
        for (int i = 0; i < 20; ++i) {
            shutter(kPress);
            shutter(kRelease);
        }
        dialog.EndDialog(IDCANCEL);
    });
    const auto files = stills();
    EXPECT_EQ(files.size(), 20u);
    std::set<std::string> names;
    for (const auto& file : files) {
        names.insert(file.filename().string());
        EXPECT_EQ(file.extension(), ".png") << file;
        EXPECT_EQ(readPng(file).width, 320) << file;
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StillsTest, AFolderThatCannotBeWrittenIsNamedWithItsReasonAndThePictureMoves) {
    // The pictures folder lies below a plain file, which no permission lets anyone pass.
    std::ofstream(home / "blocked") << "a file";
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"$HOME/blocked/Pictures\"\n";
    CCameraDlg dialog;
    bool frozenAfterBox = true;
    runDialog(dialog, [&] {
        shutter(kPress, [this] { whileModal([this] { answerBox(); }); });
        frozenAfterBox = platform::overlayState().frozen;
        shutter(kRelease);
        dialog.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(boxes.size(), 1u);
    const std::string folder = (home / "blocked" / "Pictures" / "Vistrel").string();
    EXPECT_NE(boxes[0].text.find(folder), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(std::strerror(ENOTDIR)), std::string::npos) << boxes[0].text;
    EXPECT_FALSE(frozenAfterBox);
    EXPECT_FALSE(fs::exists(home / "blocked" / "Pictures"));
}

TEST_F(StillsTest, ControlSTakesAStillWithoutTheButton) {
    CCameraDlg dialog;
    std::size_t filesAfterKey = 0;
    runDialog(dialog, [&] {
        platform::input::pressKey('S', platform::input::Ctrl);
        pump();
        filesAfterKey = stills().size();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(filesAfterKey, 1u);
    EXPECT_FALSE(platform::overlayState().frozen);
}

TEST_F(StillsTest, WithTheSwitchOffNothingIsFrozenOrSaved) {
    storeSwitch(0);
    CCameraDlg dialog;
    std::vector<DWORD> escapes;
    runDialog(dialog, [&] {
        shutter(kPress);
        shutter(kRelease);
        platform::input::pressKey('S', platform::input::Ctrl);
        pump();
        dialog.EndDialog(IDCANCEL);
    });
    for (const auto& escape : platform::takeOverlayEscapeLog()) {
        escapes.push_back(escape.code);
    }
    EXPECT_EQ(std::count(escapes.begin(), escapes.end(), platform::kOverlayFreeze), 0);
    // Single buffering is asked for by mirror mode alone, not again by freeze mode.
    EXPECT_EQ(std::count(escapes.begin(), escapes.end(), platform::kOverlaySingleBufferOn), 1);
    EXPECT_TRUE(stills().empty());
    EXPECT_FALSE(fs::exists(stillsFolder()));
}

} // namespace
} // namespace dialogtest
