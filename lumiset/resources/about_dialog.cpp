// Dialog template 100, the About box, in both layouts: the version line, a second line and OK.
#include "resource_ids.h"
#include "resources.h"
#include "template_styles.h"

namespace {

using namespace styles;

constexpr DWORD kText = WS_VISIBLE | WS_GROUP | SS_LEFT;

const DialogItem kEnglishItems[] = {
    {WC_STATICA, "Vistrel Version 1.20", IDC_ABOUT_VERSION, kText, 0, 12, 10, 130, 8},
    {WC_STATICA, "Copyright (C) Orvo Corporation", IDC_ABOUT_COPYRIGHT, kText, 0, 12, 24, 130, 8},
    {WC_BUTTONA, "OK", IDOK, kDefaultButton | WS_GROUP, 0, 152, 8, 50, 14},
};

const DialogItem kJapaneseItems[] = {
    {WC_STATICA, "Vistrel Version 1.20", IDC_ABOUT_VERSION, kText, 0, 12, 10, 130, 10},
    {WC_STATICA, "Copyright (C) Orvo Corporation", IDC_ABOUT_COPYRIGHT, kText, 0, 12, 26, 130, 10},
    {WC_BUTTONA, "OK", IDOK, kDefaultButton | WS_GROUP, 0, 152, 8, 50, 16},
};

const DialogTemplate kEnglish{kAboutDialog,
                              0,
                              0,
                              0,
                              210,
                              44,
                              "Vistrel",
                              "????????",
                              9,
                              kEnglishItems,
                              static_cast<UINT>(std::size(kEnglishItems))};

const DialogTemplate kJapanese{kAboutDialog,
                               0,
                               0,
                               0,
                               210,
                               48,
                               "Vistrel のﾊﾞｰｼﾞｮﾝ情報",
                               "ＭＳ Ｐゴシック",
                               9,
                               kJapaneseItems,
                               static_cast<UINT>(std::size(kJapaneseItems))};

} // namespace

const DialogTemplate& AboutDialogTemplateEnglish() {
    return kEnglish;
}

const DialogTemplate& AboutDialogTemplateJapanese() {
    return kJapanese;
}
