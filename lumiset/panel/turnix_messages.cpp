// The thumb-wheel library's message: the dialog answers the wheel's questions with its own
// controls and camera, and the code tables decide what to do with them.
#include "panel/turnix_codes.h"
#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"

// Answers CTurnixPanel's questions from one CCameraDlg held by reference, so a panel is usable
// only while its dialog lives.
class CTurnixDialogPanel final : public CTurnixPanel {
  public:
    explicit CTurnixDialogPanel(CCameraDlg& dialog) : m_dialog(dialog) {}

    int SliderPosition(int id) override {
        CWnd* slider = m_dialog.GetDlgItem(id);
        // A control id with no window reads as position 0.
        return slider != nullptr ? static_cast<int>(slider->SendMessage(TBM_GETPOS)) : 0;
    }
    void SetSliderPosition(int id, int position) override {
        if (CWnd* slider = m_dialog.GetDlgItem(id)) {
            slider->SendMessage(TBM_SETPOS, TRUE, position);
        }
    }
    bool ButtonAnswers(int id) override {
        CWnd* button = m_dialog.GetDlgItem(id);
        // Any nonzero BM_GETSTATE result counts, so a button that only holds the focus answers
        // too.
        return button != nullptr && button->SendMessage(BM_GETSTATE) != 0;
    }
    void SetButtonSelected(int id, bool selected) override {
        if (CWnd* button = m_dialog.GetDlgItem(id)) {
            button->SendMessage(BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    void FocusControl(int id) override {
        if (CWnd* control = m_dialog.GetDlgItem(id)) {
            control->SetFocus();
        }
    }
    void StoreMode(TurnixGroup group, int value) override {
        // The value is cut to a byte before it reaches the camera and the record: 257 is stored as
        // 1.
        const auto setting = static_cast<BYTE>(value);
        switch (group) {
        case TurnixGroup::Exposure:
            m_dialog.m_library.SetExposure(setting);
            // The camera is written first, then m_currentSettings keeps the same byte.
            m_dialog.m_currentSettings.exposure = setting;
            break;
        case TurnixGroup::WhiteBalance:
            m_dialog.m_library.SetWhiteBalance(setting);
            m_dialog.m_currentSettings.whiteBalance = setting;
            break;
        case TurnixGroup::PictureMode:
            m_dialog.m_library.SetPictureMode(setting);
            m_dialog.m_currentSettings.pictureMode = setting;
            break;
        }
    }
    int ReadMode(TurnixGroup group) override {
        switch (group) {
        case TurnixGroup::Exposure:
            return m_dialog.m_library.GetExposure();
        case TurnixGroup::WhiteBalance:
            return m_dialog.m_library.GetWhiteBalance();
        case TurnixGroup::PictureMode:
            return m_dialog.m_library.GetPictureMode();
        }
        // Reached only by a group value outside the three enumerators.
        return 0;
    }
    void ShowPage(int page) override {
        m_dialog.m_tab.SetCurSel(page);
        // SetCurSel sends no selection-change notification, so ShowTab is called to show the
        // page's controls.
        m_dialog.ShowTab(page);
    }
    void SelectItem(int item) override { m_dialog.m_turnix.SelectItem(static_cast<DWORD>(item)); }
    void ShowItemHint(unsigned stringNumber) override {
        m_dialog.m_turnix.ShowItemHint(stringNumber);
    }
    void RunCommand(TurnixCommand command) override {
        switch (command) {
        case TurnixCommand::Ok:
            m_dialog.OnOK();
            break;
        case TurnixCommand::Default:
            m_dialog.OnDefault();
            break;
        case TurnixCommand::Cancel:
            m_dialog.OnCancel();
            break;
        case TurnixCommand::Help:
            m_dialog.OnHelpButton();
            break;
        }
    }

  private:
    CCameraDlg& m_dialog;
};

LRESULT CCameraDlg::OnTurnix(WPARAM code, LPARAM data) {
    // While the wheel is not open every code is ignored and 0 is returned.
    if (!m_turnix.IsOpen()) {
        return 0;
    }
    // Both parameters are 32-bit values on the wheel's side.
    CTurnixDialogPanel panel(*this);
    RunTurnixCode(panel, m_turnixItem, static_cast<std::uint32_t>(code),
                  static_cast<std::uint32_t>(data));
    // Once the wheel is open, 1 is returned after any code.
    return 1;
}
