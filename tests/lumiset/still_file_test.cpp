// The still's file: the pictures folder of the user's configuration, the names that never
// replace a picture, the bitmap read from the capture filter, and a write that leaves nothing
// behind when the disk refuses it.
#include <cairo.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "shell/still_file.h"
#include "support/fresh_root.h"
#include "win/bitmap.h"

namespace {

namespace fs = std::filesystem;

// HOME and XDG_CONFIG_HOME for one test, put back afterwards.
class StillFileTest : public testsupport::PlatformTest {
  protected:
    // Records HOME, XDG_CONFIG_HOME and TZ, with nullopt for an unset one, so TearDown can restore
    // them. It then points HOME at a fresh folder with an empty .config and unsets
    // XDG_CONFIG_HOME.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "TZ"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value)
                                                       : std::nullopt);
        }
        home = root() / "home";
        fs::create_directories(home / ".config");
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // A variable that was unset before the test is removed again, not set to an empty
            // string.
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        // Rereads TZ so the restored zone, not "UTC", applies to later tests.
        tzset();
    }
    void userDirs(const std::string& text, const fs::path& config) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << text;
    }
    // Builds an opaque picture. The unsigned product of the index and 2654435761 wraps in 32 bits,
    // and the shift by 8 leaves 24 bits of colour under the 0xFF alpha, so neighbouring pixels
    // differ.
    static StillPicture picture(int width, int height) {
        StillPicture p{width, height, {}};
        for (int i = 0; i < width * height; ++i) {
            p.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8));
        }
        return p;
    }
    // Returns file names only, not full paths.
    static std::vector<fs::path> filesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(entry.path().filename());
        }
        return files;
    }

    fs::path home;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct FolderCase {
    const char* name;
    const char* dirs;     // user-dirs.dirs, or null for none
    bool inXdgConfigHome; // the file lies in $XDG_CONFIG_HOME instead of ~/.config
    const char* expected; // relative to HOME unless absolute
};

class PicturesFolderTest : public StillFileTest,
                           public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PicturesFolderTest, FollowsTheUserDirsFile) {
    const FolderCase& c = GetParam();
    // Used only when the case places the file under XDG_CONFIG_HOME.
    const fs::path elsewhere = root() / "elsewhere";
    if (c.inXdgConfigHome) {
        setenv("XDG_CONFIG_HOME", elsewhere.c_str(), 1);
    }
    if (c.dirs != nullptr) {
        userDirs(c.dirs, c.inXdgConfigHome ? elsewhere : home / ".config");
    }
    // An expected value starting with '/' is taken as given; any other is joined to HOME, so
    // "Pictures" means $HOME/Pictures.
    const fs::path expected = c.expected[0] == '/' ? fs::path(c.expected) : home / c.expected;
    EXPECT_EQ(PicturesFolder(), expected);
}

// A missing file, a relative or unquoted value, and a different variable name all fall back to
// $HOME/Pictures. "$HOME" is expanded, escaped quotes are unescaped, and the last assignment wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesFolderTest,
    ::testing::Values(
        FolderCase{"NoFile", nullptr, false, "Pictures"},
        FolderCase{"HomeRelative",
                   "# written by xdg-user-dirs-update\n"
                   "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                   false, "Bilder"},
        FolderCase{"Absolute", "XDG_PICTURES_DIR=\"/srv/photos\"\n", false, "/srv/photos"},
        FolderCase{"EscapedQuote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", false,
                   "My \"Pics\""},
        FolderCase{"LastWins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n",
                   false, "B"},
        FolderCase{"RelativeIsIgnored", "XDG_PICTURES_DIR=\"Photos\"\n", false, "Pictures"},
        FolderCase{"UnquotedIsIgnored", "XDG_PICTURES_DIR=$HOME/Photos\n", false, "Pictures"},
        FolderCase{"OtherNameOnly", "XDG_PICTURES_DIRS=\"$HOME/No\"\n", false, "Pictures"},
        FolderCase{"FromXdgConfigHome", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", true, "Fotos"}),
    [](const auto& info) { return std::string(info.param.name); });

// TZ=UTC with tzset fixes the local time, so the names do not depend on the machine. Number 1 has
// no suffix, and 2 and up add "-n".
TEST_F(StillFileTest, NamesCarryTheLocalTimeAndANumberFromTheSecondOn) {
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 1781616245; // 2026-06-16 13:24:05 UTC
    EXPECT_EQ(StillFileName(when, 1), "Vistrel-20260616-132405.png");
    EXPECT_EQ(StillFileName(when, 2), "Vistrel-20260616-132405-2.png");
    EXPECT_EQ(StillFileName(when, 13), "Vistrel-20260616-132405-13.png");
}

TEST_F(StillFileTest, PicturesOfOneSecondGetTheirOwnFilesAndReadBackExactly) {
    const fs::path folder = home / "Pictures" / "Vistrel";
    // All three saves use the same time, so they share one second and must take numbers 1, 2 and 3
    // in turn.
    const std::time_t when = std::time(nullptr);
    const StillPicture first = picture(8, 5);
    std::set<fs::path> names;
    for (int i = 0; i < 3; ++i) {
        const StillSaveResult result = SaveStillPng(folder, first, when);
        ASSERT_TRUE(result.saved()) << result.error;
        EXPECT_EQ(result.file.filename(), StillFileName(when, i + 1));
        names.insert(result.file);
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(filesIn(folder).size(), 3u) << "no temporary file stays";

    // All three files hold the same picture, so whichever name the set orders first will do.
    cairo_surface_t* png = cairo_image_surface_create_from_png(names.begin()->c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png), 8);
    ASSERT_EQ(cairo_image_surface_get_height(png), 5);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Each pixel of cairo's image surface is one native 32-bit word. Only the low 24
            // colour bits are compared, leaving alpha aside.
            const auto read = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            EXPECT_EQ(read & 0xFFFFFFu, first.pixels[y * 8 + x] & 0xFFFFFFu) << x << "," << y;
        }
    }
    cairo_surface_destroy(png);
}

TEST_F(StillFileTest, AFileInTheWayOfTheFolderIsReportedAndNothingWritten) {
    // A plain file named Pictures blocks creating Pictures/Vistrel. The error text must be
    // ENOTDIR's, and no file path is returned.
    std::ofstream(home / "Pictures") << "not a folder";
    const StillSaveResult result = SaveStillPng(home / "Pictures" / "Vistrel", picture(4, 4), 0);
    EXPECT_FALSE(result.saved());
    EXPECT_EQ(result.error, std::strerror(ENOTDIR));
    EXPECT_TRUE(result.file.empty());
}

TEST_F(StillFileTest, AFullDiskLeavesNoPartialFile) {
    const fs::path folder = home / "Vistrel";
    fs::create_directories(folder);
    // The file-size limit makes the disk refuse the write part way, as a full one would.
    auto* const oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The test expects a 320 × 240 picture of varied pixels to need more than these 2000 bytes, so
    // the save fails.
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    const StillSaveResult result = SaveStillPng(folder, picture(320, 240), std::time(nullptr));
    // The limit and the handler are put back right after the save, before any check runs.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.saved());
    EXPECT_EQ(result.error, std::strerror(EFBIG));
    // The folder must be empty: neither the final name nor any temporary file remains.
    EXPECT_TRUE(filesIn(folder).empty());
}

// The capture filter's bitmap: rows from the bottom, each padded to four bytes.
std::vector<std::uint8_t> bitmap(int width, LONG height, const std::vector<std::uint32_t>& rgb) {
    // A 40-byte header for 24-bit uncompressed RGB, followed directly by the rows.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // A negative height marks top-down rows; the row count is its absolute value.
    const int rows = height < 0 ? -height : height;
    // Each row's byte count is rounded up to a multiple of four: width 3 gives 9 bytes, padded to
    // 12.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> bytes(sizeof header + static_cast<std::size_t>(stride * rows));
    std::memcpy(bytes.data(), &header, sizeof header);
    for (int y = 0; y < rows; ++y) {
        // With a positive height, rows are stored bottom-up: of 2 rows, picture row 0 goes to
        // stored row 1.
        const int stored = height > 0 ? rows - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgb[static_cast<std::size_t>(y * width + x)];
            std::uint8_t* at = bytes.data() + sizeof header + stored * stride + x * 3;
            // Each 0xRRGGBB value is stored as blue, green, red.
            at[0] = p & 0xFF;
            at[1] = (p >> 8) & 0xFF;
            at[2] = (p >> 16) & 0xFF;
        }
    }
    return bytes;
}

TEST(StillBitmapTest, ReadsRowsInEitherOrderAndRefusesWhatIsNotSuchABitmap) {
    const std::vector<std::uint32_t> rgb = {0x102030, 0x405060, 0x708090,
                                            0xA0B0C0, 0xD0E0F0, 0x010203};
    // Both the bottom-up and the top-down layout must decode to the same 3 × 2 picture.
    for (LONG height : {2L, -2L}) {
        const auto decoded = DecodeStillBitmap(bitmap(3, height, rgb));
        ASSERT_TRUE(decoded) << height;
        EXPECT_EQ(decoded->width, 3);
        EXPECT_EQ(decoded->height, 2);
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            // Decoded pixels carry full alpha, 0xFF, in the top byte.
            EXPECT_EQ(decoded->pixels[i], 0xFF000000u | rgb[i]) << height << " " << i;
        }
    }
    auto cut = bitmap(3, 2, rgb);
    // Removing one byte of the last row's padding must be enough to be refused, so the decoder
    // checks the full padded size.
    cut.pop_back();
    EXPECT_FALSE(DecodeStillBitmap(cut));
    auto deeper = bitmap(3, 2, rgb);
    // Offset 14 is biSize (4), biWidth (4), biHeight (4) and biPlanes (2) into the header.
    deeper[14] = 32; // biBitCount
    EXPECT_FALSE(DecodeStillBitmap(deeper));
    // Twenty zero bytes do not even hold the 40-byte header.
    EXPECT_FALSE(DecodeStillBitmap(std::vector<std::uint8_t>(20)));
}

} // namespace
