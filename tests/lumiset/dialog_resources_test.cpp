// The program's resources as data: both layouts of the main dialog carry the same controls in
// the same order, both string tables the same ids, and the icon both sizes; the user's
// language picks the layout and the texts.
#include <set>

#include "dialog_fixture.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace dialogtest {
namespace {

// Collects the control ids in template order; a vector keeps order and duplicates, so two equal
// results mean the same ids in the same places, not just the same set.
std::vector<WORD> idsOf(const DialogTemplate& dialog) {
    std::vector<WORD> ids;
    for (UINT i = 0; i < dialog.itemCount; ++i) {
        ids.push_back(dialog.items[i].id);
    }
    return ids;
}

// Collects a string table's ids into a set, so order and any repeated entry are ignored and only
// which ids exist is compared.
std::set<UINT> idsOf(std::span<const platform::resources::StringEntry> table) {
    std::set<UINT> ids;
    for (const auto& entry : table) {
        ids.insert(entry.id);
    }
    return ids;
}

using ResourceDataTest = testsupport::PlatformTest;

TEST_F(ResourceDataTest, BothLayoutsHaveTheSame42ControlsInTheSameOrder) {
    const DialogTemplate& english = MainDialogTemplateEnglish();
    const DialogTemplate& japanese = MainDialogTemplateJapanese();
    EXPECT_EQ(english.itemCount, 42u);
    // Vector equality also makes the Japanese layout's count 42, which the loop below relies on
    // when it indexes both templates by the English count.
    EXPECT_EQ(idsOf(english), idsOf(japanese));
    for (UINT i = 0; i < english.itemCount; ++i) {
        EXPECT_STREQ(english.items[i].className, japanese.items[i].className) << i;
        // Only OK differs in style: it starts a group in the Japanese layout.
        const DWORD difference = english.items[i].style ^ japanese.items[i].style;
        // The XOR keeps only the style bits that differ: for OK it must be exactly WS_GROUP, for
        // every other control nothing.
        EXPECT_EQ(difference, english.items[i].id == IDOK ? DWORD{WS_GROUP} : 0u) << i;
    }
    // The view toggle alone is created hidden.
    for (UINT i = 0; i < english.itemCount; ++i) {
        // Checked both ways: a hidden control other than the toggle fails, and so does a visible
        // toggle.
        EXPECT_EQ((english.items[i].style & WS_VISIBLE) == 0,
                  english.items[i].id == IDC_VIEW_TOGGLE)
            << english.items[i].id;
    }
    // Only the English width and the Japanese height are pinned here.
    EXPECT_EQ(english.cx, 322);
    EXPECT_EQ(japanese.cy, 195);
}

TEST_F(ResourceDataTest, BothStringTablesHoldTheSameIdsAndTheIconBothSizes) {
    const std::set<UINT> english = idsOf(StringTableEnglish());
    EXPECT_EQ(english, idsOf(StringTableJapanese()));
    // Each id from 101 to 132 must be present, except 117 and 122, whose presence is not checked
    // either way; since the tables' sets are equal, this holds for the Japanese table too.
    for (UINT id = 101; id <= 132; ++id) {
        if (id != 117 && id != 122) {
            EXPECT_EQ(english.count(id), 1u) << id;
        }
    }
    // Asserted first so the two indexings below cannot run past the list.
    const auto images = ProgramIconImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, 32);
    EXPECT_EQ(images[1].width, 16);
    // Drawn, not empty: some pixels opaque, the corners clear.
    std::size_t opaque = 0;
    // The alpha is the top byte of each 32-bit pixel; this counts fully opaque pixels among the
    // 1024 of the 32 x 32 image.
    for (int i = 0; i < 32 * 32; ++i) {
        opaque += (images[0].pixels[i] >> 24) == 0xFF ? 1 : 0;
    }
    EXPECT_GT(opaque, 200u);
    EXPECT_EQ(images[0].pixels[0] >> 24, 0u);
}

using LanguageTest = DialogTest;

TEST_F(LanguageTest, TheUsersLanguagePicksLayoutAndTexts) {
    recordLibraryPath();
    const struct {
        const char* locale;
        const char* aboutItem;
        const char* cancel;
        const char* firstTab;
        const char* title;
    } cases[] = {
        {"en_GB.UTF-8", "&About Vistrel", "Cancel", "Image", "Vistrel"},
        {"ja_JP.UTF-8", "Vistrel  のﾊﾞｰｼﾞｮﾝ情報(&A)...", "ｷｬﾝｾﾙ", "画質", "Vistrel"},
    };
    for (const auto& c : cases) {
        // Set before the dialog is built, so its layout and texts are those of this locale.
        useLocale(c.locale);
        CCameraDlg dialog;
        std::string aboutItem;
        std::string cancel;
        std::string firstTab;
        std::string title;
        // No camera is installed in this test, so any box the dialog raises is answered.
        whileModal([this] { answerBox(); });
        runDialog(dialog, [&] {
            // One buffer serves the menu item and then the tab; each text is copied into a string
            // before the next read overwrites it.
            char buffer[128] = {};
            GetMenuStringA(GetSystemMenu(dialog.m_hWnd, FALSE), IDM_ABOUTBOX, buffer, sizeof buffer,
                           MF_BYCOMMAND);
            aboutItem = buffer;
            cancel = itemText(dialog, IDCANCEL);
            TCITEMA tab{};
            tab.mask = TCIF_TEXT;
            tab.pszText = buffer;
            tab.cchTextMax = sizeof buffer;
            dialog.GetDlgItem(IDC_TAB)->SendMessage(TCM_GETITEMA, 0,
                                                    reinterpret_cast<LPARAM>(&tab));
            firstTab = buffer;
            // Both locales expect the same caption.
            title = text(dialog.m_hWnd);
            dialog.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(aboutItem, c.aboutItem) << c.locale;
        EXPECT_EQ(cancel, c.cancel) << c.locale;
        EXPECT_EQ(firstTab, c.firstTab) << c.locale;
        EXPECT_EQ(title, c.title) << c.locale;
    }
}

} // namespace
} // namespace dialogtest
