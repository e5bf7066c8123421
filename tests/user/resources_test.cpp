// String tables and icons registered as data, the language chosen from the environment, and
// the system menu.
#include <cstdlib>
#include <string>

#include "platform/input.h"
#include "platform/resources.h"
#include "win/gdi.h"
#include "window_fixture.h"

namespace usertest {
namespace {

using platform::resources::IconImage;
using platform::resources::StringEntry;

constexpr StringEntry kEnglish[] = {
    {101, "&About Vistrel"}, {116, "Vistrel"}, {102, "Image"}, {103, "Mode"}};
constexpr StringEntry kJapanese[] = {
    {101, "Vistrel  のﾊﾞｰｼﾞｮﾝ情報(&A)..."}, {116, "Vistrel"}, {102, "画質"}};

// Sets the three locale variables for the life of the object and puts them back after.
class Locale {
  public:
    Locale(const char* all, const char* messages, const char* lang) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            saved_[i] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        set(kNames[0], all);
        set(kNames[1], messages);
        set(kNames[2], lang);
    }
    ~Locale() {
        for (int i = 0; i < 3; ++i) {
            set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }

  private:
    static void set(const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

class ResourceTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        platform::resources::registerStrings(nullptr, platform::resources::kEnglish, kEnglish);
        platform::resources::registerStrings(nullptr, platform::resources::kJapanese, kJapanese);
    }

    static std::string load(UINT id) {
        char buffer[256];
        const int n = LoadStringA(nullptr, id, buffer, sizeof buffer);
        return std::string(buffer, static_cast<std::size_t>(n));
    }
};

TEST_F(ResourceTest, TheFirstNonEmptyLocaleVariableChoosesTheLanguage) {
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        bool japanese;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", true},
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, "ja_JP", "C", true},
        {"C", "ja_JP", "ja_JP", false},
        {"", "", "ja", true},
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "jp", false},
    };
    for (const auto& c : cases) {
        Locale locale(c.all, c.messages, c.lang);
        EXPECT_EQ(platform::resources::userLanguage(),
                  c.japanese ? platform::resources::kJapanese : platform::resources::kEnglish)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
        EXPECT_EQ(load(102), c.japanese ? "画質" : "Image");
    }
}

TEST_F(ResourceTest, StringsLoadTruncatedFallBackToEnglishAndMissingOnesFail) {
    Locale locale(nullptr, nullptr, "ja_JP.UTF-8");
    EXPECT_EQ(load(101), "Vistrel  のﾊﾞｰｼﾞｮﾝ情報(&A)...");
    EXPECT_EQ(load(103), "Mode") << "missing in Japanese: the English string";
    char small[4];
    EXPECT_EQ(LoadStringA(nullptr, 116, small, sizeof small), 3);
    EXPECT_STREQ(small, "Vis");
    char buffer[16] = "x";
    EXPECT_EQ(LoadStringA(nullptr, 999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadStringA(reinterpret_cast<HINSTANCE>(0x10010000), 116, buffer, sizeof buffer), 0)
        << "another module's table";
}

TEST_F(ResourceTest, IconsLoadAsOneSharedHandleAndWindowsKeepABigAndASmallOne) {
    static const std::uint32_t pixels[32 * 32] = {};
    const IconImage images[] = {{32, 32, pixels}, {16, 16, pixels}};
    platform::resources::registerIcon(nullptr, 128, images);
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(128));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(128)), icon);
    EXPECT_EQ(platform::resources::iconImages(icon).size(), 2u);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(129)), nullptr);
    HICON information = LoadIconA(nullptr, IDI_INFORMATION);
    EXPECT_NE(information, nullptr);
    EXPECT_NE(information, LoadIconA(nullptr, IDI_EXCLAMATION));

    HWND window = createTop("Icons", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(information)),
              reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_SMALL, 0),
              reinterpret_cast<LRESULT>(information));

    HDC dc = GetDC(window);
    EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(0x30FFFFF0)));
    ReleaseDC(window, dc);
}

TEST_F(ResourceTest, TheSystemMenuTakesAppendedItemsAndAChoiceReachesTheWindow) {
    HWND window =
        createTop("Menu", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_EQ(GetSystemMenu(createTop("Plain", WS_POPUP, 0, 0, 1, 1), FALSE), nullptr);
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetSystemMenu(window, FALSE), menu);
    const int standard = GetMenuItemCount(menu);
    EXPECT_EQ(GetMenuItemID(menu, standard - 1), static_cast<UINT>(SC_CLOSE));
    ASSERT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 0x10, "&About Vistrel"));
    EXPECT_EQ(GetMenuItemCount(menu), standard + 2);
    char text[64];
    EXPECT_EQ(GetMenuStringA(menu, 0x10, text, sizeof text, MF_BYCOMMAND), 14);
    EXPECT_STREQ(text, "&About Vistrel");
    EXPECT_EQ(GetMenuItemID(menu, standard), 0u) << "the separator";

    EXPECT_TRUE(platform::input::chooseSystemMenuItem(window, 0x10));
    EXPECT_FALSE(platform::input::chooseSystemMenuItem(window, 0x20));
    pump();
    const auto commands = journal().deliveriesOf(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 0x10u);
    EXPECT_TRUE(IsWindow(window)) << "the default handling ignores commands it does not know";

    EXPECT_TRUE(platform::input::chooseSystemMenuItem(window, SC_CLOSE));
    pump();
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
} // namespace usertest
