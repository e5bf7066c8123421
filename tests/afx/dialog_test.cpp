// CDialog: the control exchange, the order of its life's handlers, modal results, commands
// from its controls, and the application's part: names, message boxes and help.
#include <algorithm>
#include <string>
#include <vector>

#include "afx_fixture.h"

namespace afxtest {
namespace {

using platform::input::pressKey;

// A slider that reports the focus it gains to the main window, after its default handling.
class CFocusSlider : public CSliderCtrl {
  public:
    std::vector<std::string>* log = nullptr;

  protected:
    void PreSubclassWindow() override {
        if (log != nullptr) {
            log->push_back("bind " + std::to_string(GetDlgCtrlID()));
        }
    }
    afx_msg void OnSetFocus(CWnd* oldWindow) {
        CSliderCtrl::OnSetFocus(oldWindow);
        if (CWnd* main = AfxGetMainWnd()) {
            main->SendMessage(WM_APP + 5, static_cast<WPARAM>(GetDlgCtrlID()));
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFocusSlider, CSliderCtrl)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

class CLoggingButton : public CButton {
  public:
    std::vector<std::string>* log = nullptr;

  protected:
    void PreSubclassWindow() override { log->push_back("bind " + std::to_string(GetDlgCtrlID())); }
};

class CLoggingStatic : public CStatic {
  public:
    std::vector<std::string>* log = nullptr;

  protected:
    void PreSubclassWindow() override { log->push_back("bind " + std::to_string(GetDlgCtrlID())); }
};

class CTestDialog : public CDialog {
  public:
    CTestDialog() : CDialog(&testTemplate()) {
        slider.log = &log;
        radio.log = &log;
        preview.log = &log;
        ok.log = &log;
    }

    std::vector<std::string> log;
    std::function<void(CTestDialog&)> onInit;
    int focusReports = 0;
    UINT reportedId = 0;

    CLoggingStatic preview;
    CLoggingButton radio;
    CLoggingButton ok;
    CFocusSlider slider;
    CEdit valueBox;
    CTabCtrl tabs;

  protected:
    // Bound in member order, which is not the template's order.
    void DoDataExchange(CDataExchange* exchange) override {
        CDialog::DoDataExchange(exchange);
        DDX_Control(exchange, kPreview, preview);
        DDX_Control(exchange, kRadio, radio);
        DDX_Control(exchange, IDOK, ok);
        DDX_Control(exchange, kSlider, slider);
        DDX_Control(exchange, kValueBox, valueBox);
        DDX_Control(exchange, kTabs, tabs);
    }
    BOOL OnInitDialog() override {
        log.push_back("init");
        CDialog::OnInitDialog();
        log.push_back("bound");
        slider.SetRange(0, 63);
        tabs.InsertItem(0, "Image");
        tabs.InsertItem(1, "Mode");
        if (onInit) {
            onInit(*this);
        }
        return TRUE;
    }
    void OnOK() override {
        log.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }
    afx_msg int OnCreate(LPCREATESTRUCTA create) {
        log.push_back("create");
        return CDialog::OnCreate(create);
    }
    afx_msg void OnDestroy() {
        log.push_back("destroy");
        CDialog::OnDestroy();
    }
    afx_msg void OnRadio() { log.push_back("radio"); }
    afx_msg void OnValueBoxFocus() {
        log.push_back("value box focus");
        slider.SetFocus();
    }
    afx_msg void OnSelChangeTab(NMHDR*, LRESULT* result) {
        log.push_back("page " + std::to_string(tabs.GetCurSel()));
        *result = 0;
    }
    afx_msg void OnSliderDraw(NMHDR*, LRESULT* result) {
        log.push_back("draw " + std::to_string(slider.GetPos()));
        *result = CDRF_DODEFAULT;
    }
    afx_msg LRESULT OnFocusReport(WPARAM id, LPARAM) {
        ++focusReports;
        reportedId = static_cast<UINT>(id);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_BN_CLICKED(kRadio, &CTestDialog::OnRadio)
ON_EN_SETFOCUS(kValueBox, &CTestDialog::OnValueBoxFocus)
ON_NOTIFY(TCN_SELCHANGE, kTabs, &CTestDialog::OnSelChangeTab)
ON_NOTIFY(NM_CUSTOMDRAW, kSlider, &CTestDialog::OnSliderDraw)
ON_MESSAGE(WM_APP + 5, &CTestDialog::OnFocusReport)
END_MESSAGE_MAP()

std::vector<std::string> withoutDraws(const std::vector<std::string>& log) {
    std::vector<std::string> rest;
    for (const auto& entry : log) {
        if (entry.rfind("draw", 0) != 0) {
            rest.push_back(entry);
        }
    }
    return rest;
}

TEST_F(AfxTest, DataExchangeSubclassesEachControlIntoItsMemberInMemberOrder) {
    CTestDialog dialog;
    app().m_pMainWnd = &dialog;
    whileModal([&] { pressKey(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(withoutDraws(dialog.log),
              (std::vector<std::string>{"create", "init", "bind 202", "bind 204", "bind 1",
                                        "bind 201", "bound", "ok", "destroy"}));
    // The window is gone and so is every binding.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.slider.m_hWnd, nullptr);
    EXPECT_EQ(dialog.tabs.m_hWnd, nullptr);
}

TEST_F(AfxTest, DoModalAnswersHowTheDialogEnded) {
    struct Case {
        const char* what;
        std::function<void(CTestDialog&)> act;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Esc", [](CTestDialog&) { pressKey(VK_ESCAPE); }, IDCANCEL},
        {"the close box", [](CTestDialog& d) { platform::input::requestClose(d.m_hWnd); },
         IDCANCEL},
        {"a click on OK",
         [](CTestDialog& d) {
             const POINT point = centreOf(d.ok.m_hWnd);
             platform::input::click(point.x, point.y);
         },
         IDOK},
        {"EndDialog", [](CTestDialog& d) { d.EndDialog(17); }, 17},
    };
    for (const auto& c : cases) {
        CTestDialog dialog;
        whileModal([&] { c.act(dialog); });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
        platform::input::reset();
    }
}

TEST_F(AfxTest, EndingDuringInitialisationSkipsTheLoopButNotTheDestruction) {
    CTestDialog dialog;
    dialog.onInit = [](CTestDialog& d) { d.EndDialog(IDCANCEL); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.log.back(), "destroy");
}

TEST_F(AfxTest, ControlsCommandsAndNotificationsReachTheDialogsMap) {
    CTestDialog dialog;
    app().m_pMainWnd = &dialog;
    whileModal([&] {
        // The first tab stop has the focus and reported it.
        EXPECT_EQ(CWnd::GetFocus(), &dialog.slider);
        EXPECT_EQ(dialog.focusReports, 1);
        EXPECT_EQ(dialog.reportedId, static_cast<UINT>(kSlider));

        const POINT radio = centreOf(dialog.radio.m_hWnd);
        platform::input::click(radio.x, radio.y);
        pump(&dialog);
        const POINT box = centreOf(dialog.valueBox.m_hWnd);
        platform::input::click(box.x, box.y);
        pump(&dialog);
        RECT tab{};
        dialog.tabs.GetItemRect(1, &tab);
        POINT point{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
        ClientToScreen(dialog.tabs.m_hWnd, &point);
        platform::input::click(point.x, point.y);
        pump(&dialog);
        dialog.tabs.SetCurSel(0); // silently
        pressKey(VK_RIGHT);
        pump(&dialog);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(
        withoutDraws(dialog.log),
        (std::vector<std::string>{"create", "init", "bind 202", "bind 204", "bind 1", "bind 201",
                                  "bound", "radio", "value box focus", "page 1", "destroy"}));
    // The value box handed the focus back to the slider, which reported it again.
    EXPECT_EQ(dialog.focusReports, 2);
    // Every paint of the slider asked the dialog; the key's move was shown.
    EXPECT_NE(std::find(dialog.log.begin(), dialog.log.end(), "draw 1"), dialog.log.end());
}

TEST_F(AfxTest, AfxMessageBoxIsCaptionedWithTheApplicationsName) {
    app().setUp("/opt/orvo/bin/Lumiset", "");
    EXPECT_STREQ(app().m_pszAppName, "Lumiset");
    HWND box = nullptr;
    whileModal([&] {
        box = FindWindowA(nullptr, "Lumiset");
        pressKey(VK_RETURN);
    });
    EXPECT_EQ(AfxMessageBox("Tessvid.dll Open Error"), IDOK);
    EXPECT_NE(box, nullptr);
}

TEST_F(AfxTest, F1WithoutModifiersOpensTheApplicationsHelpAtTheDialogsContext) {
    app().setUp("/opt/orvo/bin/Lumiset", "");
    CDialog dialog(&testTemplate());
    dialog.m_nIDHelp = 102;
    app().m_pMainWnd = &dialog;
    HWND viewer = nullptr;
    HWND shiftViewer = nullptr;
    whileModal([&] {
        pressKey(VK_F1, platform::input::Shift); // not help
        pump(&dialog);
        shiftViewer = FindWindowA(nullptr, "Lumiset.HLP - Help");
        pressKey(VK_F1);
        pump(&dialog);
        viewer = FindWindowA(nullptr, "Lumiset.HLP - Help");
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(shiftViewer, nullptr);
    ASSERT_NE(viewer, nullptr);
    char text[128] = {};
    GetDlgItemTextA(viewer, 1, text, sizeof text);
    EXPECT_STREQ(text, "Cannot open the help file /opt/orvo/bin/Lumiset.HLP.");
    WinHelpA(nullptr, nullptr, HELP_QUIT, 0);
}

TEST_F(AfxTest, TheApplicationIsNamedAfterItsExecutable) {
    struct Case {
        const char* path;
        const char* name;
        const char* help;
    };
    const Case cases[] = {
        {"/opt/orvo/bin/Lumiset", "Lumiset", "/opt/orvo/bin/Lumiset.HLP"},
        {"/opt/orvo/bin/lumiset.exe", "lumiset", "/opt/orvo/bin/lumiset.HLP"},
        {"Lumiset", "Lumiset", "Lumiset.HLP"},
    };
    for (const auto& c : cases) {
        TestApp named;
        named.setUp(c.path, "");
        EXPECT_STREQ(named.m_pszExeName, c.name);
        EXPECT_STREQ(named.m_pszAppName, c.name);
        EXPECT_STREQ(named.m_pszHelpFilePath, c.help);
    }
    CWinApp given("Given");
    given.setUp("/bin/other", "");
    EXPECT_STREQ(given.m_pszAppName, "Given");
    EXPECT_STREQ(given.m_pszExeName, "other");
}

TEST_F(AfxTest, TheEntryRunsInitInstanceAndEndsWhenItAnswersFalse) {
    bool ran = false;
    app().init = [&] {
        ran = true;
        // The entry has named the application after this test program by now.
        EXPECT_STREQ(AfxGetApp()->m_pszExeName, "afx_tests");
        PostQuitMessage(4); // would end a message loop, were one run
        return FALSE;
    };
    const int exitsBefore = app().exits;
    char program[] = "afx_tests";
    char* argv[] = {program};
    EXPECT_EQ(AfxWinMain(1, argv), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(app().exits, exitsBefore + 1);
    // No loop ran: the quit request is still there.
    MSG msg{};
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    app().init = [] {
        PostQuitMessage(6);
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(1, argv), 6);
}

} // namespace
} // namespace afxtest
