// Message maps: dispatch by message, command and notification, the base class's table behind
// the derived one, subclassing that keeps the window's own procedure as the default, and
// messages reflected to the control that sent them.
#include <string>
#include <vector>

#include "afx_fixture.h"

namespace afxtest {
namespace {

const UINT g_testEvent = RegisterWindowMessageA("AfxTestEvent");

// Records the handlers it runs.
class CRecorder : public CWnd {
  public:
    std::vector<std::string> calls;

  protected:
    afx_msg void OnPaint() {
        calls.push_back("paint");
        CWnd::OnPaint();
    }
    afx_msg LRESULT OnTestEvent(WPARAM wParam, LPARAM lParam) {
        calls.push_back("event " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 1;
    }
    afx_msg LRESULT OnPower(WPARAM wParam, LPARAM) {
        calls.push_back("power " + std::to_string(wParam));
        return TRUE;
    }
    afx_msg BOOL OnQueryEndSession() {
        calls.push_back("query end session");
        return CWnd::OnQueryEndSession();
    }
    afx_msg void OnFirst() { calls.push_back("command 1"); }
    afx_msg void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
    afx_msg void OnEditFocus() { calls.push_back("edit focus"); }
    afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result) {
        calls.push_back("custom draw " + std::to_string(header->idFrom));
        *result = CDRF_SKIPDEFAULT;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecorder, CWnd)
ON_WM_PAINT()
ON_REGISTERED_MESSAGE(g_testEvent, &CRecorder::OnTestEvent)
ON_MESSAGE(WM_POWERBROADCAST, &CRecorder::OnPower)
ON_WM_QUERYENDSESSION()
ON_COMMAND(1, &CRecorder::OnFirst)
ON_COMMAND_RANGE(10, 12, &CRecorder::OnRange)
ON_EN_SETFOCUS(20, &CRecorder::OnEditFocus)
ON_NOTIFY(NM_CUSTOMDRAW, 30, &CRecorder::OnCustomDraw)
END_MESSAGE_MAP()

// Takes over one of its base's messages and adds one; the rest comes from the base's table.
class CDerived : public CRecorder {
  protected:
    afx_msg void OnFirstAgain() { calls.push_back("derived command 1"); }
    afx_msg void OnSysCommand(UINT command, LPARAM) {
        calls.push_back("syscommand " + std::to_string(command));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerived, CRecorder)
ON_COMMAND(1, &CDerived::OnFirstAgain)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class MessageMapTest : public AfxTest {
  protected:
    void SetUp() override {
        AfxTest::SetUp();
        window = CreateWindowExA(0, WC_STATICA, "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
        AfxTest::TearDown();
    }

    static LRESULT notify(HWND window, UINT code, UINT_PTR id) {
        NMHDR header{nullptr, id, code};
        return SendMessageA(window, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    }

    HWND window = nullptr;
};

TEST_F(MessageMapTest, EntriesRunTheirHandlersWithTheMessagesArguments) {
    CRecorder recorder;
    ASSERT_TRUE(recorder.SubclassWindow(window));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &recorder);
    EXPECT_EQ(CWnd::FromHandle(window), &recorder);

    EXPECT_EQ(SendMessageA(window, g_testEvent, 5, 7), 1);
    EXPECT_EQ(SendMessageA(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), TRUE);
    EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), TRUE); // the default answer
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(1, 0), 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(11, 0), 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(13, 0), 0); // outside the range
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(20, EN_SETFOCUS), 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(20, EN_KILLFOCUS), 0); // another code
    EXPECT_EQ(notify(window, NM_CUSTOMDRAW, 30), CDRF_SKIPDEFAULT);
    EXPECT_EQ(notify(window, NM_CUSTOMDRAW, 31), 0);
    InvalidateRect(window, nullptr, TRUE);
    pump(nullptr);

    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"event 5 7", "power 0", "query end session", "command 1",
                                        "range 11", "edit focus", "custom draw 30", "paint"}));
}

TEST_F(MessageMapTest, AnUnregisteredNumberMatchesNoRegisteredEntry) {
    CRecorder recorder;
    recorder.SubclassWindow(window);
    SendMessageA(window, 0, 0, 0);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(MessageMapTest, TheDerivedTableComesFirstAndTheBasesFillsIn) {
    CDerived derived;
    derived.SubclassWindow(window);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(1, 0), 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(12, 0), 0);
    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(derived.calls,
              (std::vector<std::string>{"derived command 1", "range 12",
                                        "syscommand " + std::to_string(SC_MINIMIZE)}));
}

TEST_F(MessageMapTest, SubclassingKeepsTheWindowsProcedureAsTheDefault) {
    const auto original = GetWindowLongPtrA(window, GWLP_WNDPROC);
    {
        CRecorder recorder;
        ASSERT_TRUE(recorder.SubclassWindow(window));
        EXPECT_NE(GetWindowLongPtrA(window, GWLP_WNDPROC), original);
        // The static still answers what the map does not handle.
        EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
        SetWindowTextA(window, "changed");
        char text[16] = {};
        GetWindowTextA(window, text, sizeof text);
        EXPECT_STREQ(text, "changed");
        // A second object cannot take the window.
        CRecorder second;
        EXPECT_FALSE(second.SubclassWindow(window));
    }
    // The object's end gives the window its own procedure back.
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(MessageMapTest, AttachDetachAndTemporaryObjects) {
    CWnd* temporary = CWnd::FromHandle(window);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, window);
    EXPECT_EQ(CWnd::FromHandle(window), temporary); // the same while the window lives
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    CWnd attached;
    ASSERT_TRUE(attached.Attach(window));
    EXPECT_EQ(CWnd::FromHandle(window), &attached);
    EXPECT_EQ(attached.Detach(), window);
    EXPECT_EQ(attached.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(MessageMapTest, TheWindowsEndDetachesItsObject) {
    CRecorder recorder;
    recorder.SubclassWindow(window);
    DestroyWindow(window);
    EXPECT_EQ(recorder.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

// A static that paints itself in its own colours, as the preview area does.
class CColourStatic : public CStatic {
  public:
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    ~CColourStatic() override { DeleteObject(brush); }
    std::vector<UINT> kinds;
    HDC lastDc = nullptr;

  protected:
    // As the preview area does: its colours on the context, its brush for the background.
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind) {
        kinds.push_back(kind);
        lastDc = dc->GetSafeHdc();
        dc->SetBkColor(RGB(0, 0, 255));
        dc->SetTextColor(RGB(255, 255, 0));
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A slider that draws itself: custom draw reflected to its own object.
class COwnDrawSlider : public CSliderCtrl {
  public:
    int drawn = 0;

  protected:
    afx_msg void OnCustomDraw(NMHDR*, LRESULT* result) {
        ++drawn;
        *result = CDRF_DODEFAULT;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnDrawSlider, CSliderCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &COwnDrawSlider::OnCustomDraw)
END_MESSAGE_MAP()

// The parent: it also asks for colours and custom draw, which its children may take first.
class CParentDialog : public CDialog {
  public:
    CParentDialog() : CDialog(&testTemplate()) {}
    CColourStatic preview;
    COwnDrawSlider slider;
    int parentColours = 0;
    int parentCustomDraws = 0;

  protected:
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Control(exchange, kPreview, preview);
        DDX_Control(exchange, kSlider, slider);
    }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT) {
        ++parentColours;
        return nullptr;
    }
    afx_msg void OnParentCustomDraw(NMHDR*, LRESULT* result) {
        ++parentCustomDraws;
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentDialog, CDialog)
ON_WM_CTLCOLOR()
ON_NOTIFY(NM_CUSTOMDRAW, kSlider, &CParentDialog::OnParentCustomDraw)
END_MESSAGE_MAP()

TEST_F(AfxTest, ControlColoursAndNotificationsAreReflectedToTheControlsOwnObject) {
    CParentDialog dialog;
    ASSERT_TRUE(dialog.Create());
    pump(&dialog);
    ASSERT_NE(dialog.preview.m_hWnd, nullptr);
    // The static's paint asked its parent; its own object answered with its brush.
    ASSERT_FALSE(dialog.preview.kinds.empty());
    EXPECT_EQ(dialog.preview.kinds.front(), static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_NE(dialog.preview.lastDc, nullptr);
    const auto answered = SendMessageA(dialog.m_hWnd, WM_CTLCOLORSTATIC,
                                       reinterpret_cast<WPARAM>(dialog.preview.lastDc),
                                       reinterpret_cast<LPARAM>(dialog.preview.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(answered), dialog.preview.brush);
    HDC dc = GetDC(dialog.preview.m_hWnd);
    SendMessageA(dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(dialog.preview.m_hWnd));
    EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 0));
    ReleaseDC(dialog.preview.m_hWnd, dc);
    // Other controls' colours are still the parent's question.
    EXPECT_GT(dialog.parentColours, 0);
    const int before = dialog.parentColours;
    dialog.preview.brush = nullptr; // a control that leaves it to the parent after all
    dialog.preview.Invalidate();
    pump(&dialog);
    EXPECT_EQ(dialog.parentColours, before + 1);

    // Custom draw went to the slider's own object, not to the parent's entry.
    EXPECT_GT(dialog.slider.drawn, 0);
    EXPECT_EQ(dialog.parentCustomDraws, 0);
    dialog.DestroyWindow();
}

} // namespace
} // namespace afxtest
