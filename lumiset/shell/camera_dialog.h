// CCameraDlg: the program's only window, a modal dialog (template 102) with the live preview
// on its left and the settings panel on its right. Its members are bound to the template's
// controls by the control exchange, in declaration order. The lifecycle (creation,
// initialisation, destruction, system menu, power and session notices) lives in shell/; the
// panel (tabs, sliders, radio groups, commands) in panel/.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "afx/afx.h"
#include "panel/camera_settings.h"
#include "panel/focus_controls.h"
#include "panel/focus_reports.h"
#include "panel/turnix_library.h"
#include "preview/preview_graph.h"
#include "shell/camera_library.h"
#include "shell/still_capture.h"

class CCameraDlg : public CDialog, public CFocusReportTarget {
  public:
    explicit CCameraDlg(CWnd* parent = nullptr);
    ~CCameraDlg() override;

    // Window position of the layout in use (shell/window_position.cpp); both answer 1.
    BOOL SaveWindowPosition();
    BOOL RestoreWindowPosition();

    // Whole settings records (panel/settings_records.cpp).
    void LoadSettings();
    void ApplySettings(const CameraSettings& settings);

    // Pages and the first display of the settings (panel/panel_tabs.cpp); both answer 1.
    BOOL ShowTab(int page);
    BOOL ShowSettings();
    // Reads all eight settings from the camera into the controls (panel/dialog_commands.cpp).
    BOOL ReadBackSettings();

    // Focus reports of the panel's sliders and radio buttons (panel/focus_routing.cpp).
    LRESULT OnSliderFocus(UINT id) override;
    LRESULT OnRadioFocus(UINT id) override;

    // The thumb-wheel library's message; 0 while the wheel is not open.
    afx_msg LRESULT OnTurnix(WPARAM code, LPARAM data);

    // State, for the thumb wheel and for tests.
    const CameraSettings& openSettings() const { return m_openSettings; }
    const CameraSettings& currentSettings() const { return m_currentSettings; }
    int turnixItem() const { return m_turnixItem; }
    BOOL cameraAvailable() const { return m_cameraAvailable; }
    CCameraLibrary& library() { return m_library; }
    const CPreviewGraph& preview() const { return m_preview; }

  protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Lifecycle (shell/).
    afx_msg int OnCreate(LPCREATESTRUCTA create);
    afx_msg void OnDestroy();
    afx_msg void OnSysCommand(UINT command, LPARAM parameter);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg LRESULT OnTessvidEvent(WPARAM code, LPARAM value);
    afx_msg BOOL OnQueryEndSession();
    afx_msg LRESULT OnPowerBroadcast(WPARAM event, LPARAM data);

    // Still pictures of the shutter and of Ctrl+S (shell/snapshots.cpp).
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnTimer(UINT_PTR id);

    // Panel layout (panel/panel_setup.cpp, panel/panel_tabs.cpp).
    afx_msg void OnSelChangeTab(NMHDR* header, LRESULT* result);
    afx_msg void OnToggleView();

    // Sliders and value boxes (panel/slider_drawing.cpp, panel/focus_routing.cpp).
    afx_msg void OnCustomDrawBrightness(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomDrawContrast(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomDrawHue(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomDrawColor(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomDrawSharpness(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomDrawHidden(NMHDR* header, LRESULT* result);
    afx_msg void OnSetFocusBrightnessBox();
    afx_msg void OnSetFocusContrastBox();
    afx_msg void OnSetFocusHueBox();
    afx_msg void OnSetFocusColorBox();
    afx_msg void OnSetFocusSharpnessBox();

    // Radio groups (panel/radio_commands.cpp).
    afx_msg void OnPictureModeField();
    afx_msg void OnPictureModeFrame();
    afx_msg void OnPictureModeInterpolated();
    afx_msg void OnWhiteBalanceAuto();
    afx_msg void OnWhiteBalanceIndoor();
    afx_msg void OnWhiteBalanceOutdoor();
    afx_msg void OnWhiteBalanceHold();
    afx_msg void OnExposureAuto();
    afx_msg void OnExposure100();
    afx_msg void OnExposureManual();
    afx_msg void OnExposureHold();

    // Commands (panel/dialog_commands.cpp).
    afx_msg void OnDefault();
    afx_msg void OnHelpButton();

    DECLARE_MESSAGE_MAP()

  private:
    // Answers the thumb wheel's codes with the panel's controls (panel/turnix_messages.cpp).
    friend class CTurnixDialogPanel;

    // Panel set-up steps 1 to 5, run by OnInitDialog (panel/panel_setup.cpp).
    void SetUpPanel();
    void ApplyCompactLayout();
    void ShowPageControls(int page);
    // The radio table: the button of a control id, or null.
    CWnd* RadioButton(int id) const;
    // Selection of a setting's value in its group; a value without a button changes nothing
    // (panel/radio_groups.cpp).
    void SelectWhiteBalance(int value);
    void SelectPictureMode(int value);
    void SelectExposure(int value);
    // Focus to the button of a value, for the picture-mode group; other values: no change.
    void FocusPictureModeButton(int value);
    // The custom-draw rule shared by the five picture sliders.
    void DrawSlider(CSliderCtrl& slider, CEdit& box, BYTE& field,
                    BYTE (CCameraLibrary::*apply)(BYTE), LRESULT* result);
    // Moves the thumb-wheel focus item and tells the status window.
    void MoveTurnixItem(int item);
    // Preview start: the orientation check, then (after a build) the readiness wait.
    void CheckOrientation();
    void WaitForDriver();
    // Still pictures (shell/snapshots.cpp): the user's switch; freeze mode on while the picture
    // runs and off before it goes down; a press read out, saved and reported.
    static BOOL ReadSaveStillsSwitch();
    void StartStills();
    void StopStills();
    void OnCameraEvent(WPARAM code);
    void TakeStillNow();
    // Reads the still out and saves it; on failure calls `letGo` (the picture moves again),
    // then tells the user where it was to go and why it was not kept.
    bool SaveStill(const std::function<void()>& letGo);

    // Members in declaration order; the control members are bound in this order.
    CameraSettings m_openSettings;
    CameraSettings m_currentSettings;
    CPreviewGraph m_preview;
    CFocusRadio m_frameRadio;        // 1048
    CFocusRadio m_interpolatedRadio; // 1049
    CFocusRadio m_indoorRadio;       // 1043
    CFocusRadio m_outdoorRadio;      // 1045
    CFocusRadio m_wbHoldRadio;       // 1046
    CFocusRadio m_exposure100Radio;  // 1051
    CFocusRadio m_exposureHoldRadio; // 1053
    CFocusRadio m_wbAutoRadio;       // 1044
    CFocusRadio m_fieldRadio;        // 1047
    CFocusRadio m_exposureAutoRadio; // 1050
    CButton m_helpButton;
    CButton m_defaultButton;
    CButton m_cancelButton;
    CButton m_okButton;
    CButton m_viewToggle;
    CStatic m_whiteBalanceLabel;     // 1032
    CStatic m_fieldFrameLabel;       // 1030
    CStatic m_shutterSpeedLabel;     // 1028
    CEdit m_contrastBox;             // 1039
    CEdit m_sharpnessBox;            // 1042
    CEdit m_hueBox;                  // 1040
    CEdit m_colorBox;                // 1041
    CEdit m_brightnessBox;           // 1038
    CEdit m_agcBox;                  // 1058
    CEdit m_shutterBox;              // 1059
    CFocusSlider m_colorSlider;      // 1036
    CFocusSlider m_sharpnessSlider;  // 1037
    CFocusSlider m_hueSlider;        // 1035
    CFocusSlider m_contrastSlider;   // 1034
    CFocusSlider m_brightnessSlider; // 1033
    CFocusSlider m_agcSlider;        // 1055
    CFocusSlider m_shutterSlider;    // 1054
    CStatic m_shutterLabel;          // 1029
    CStatic m_sharpnessLabel;        // 1027
    CStatic m_hueLabel;              // 1025
    CStatic m_contrastLabel;         // 1024
    CStatic m_colorLabel;            // 1026
    CStatic m_agcLabel;              // 1031
    CStatic m_brightnessLabel;       // 1023
    CTabCtrl m_tab;
    std::array<CWnd*, 11> m_radios{};
    CCameraLibrary m_library;
    CTurnixLibrary m_turnix;
    int m_turnixItem = 0;
    BOOL m_cameraAvailable = FALSE;
    HICON m_hIcon = nullptr;
    // Set while a page's controls are shown and hidden, when focus moves are not the user's.
    bool m_showingPage = false;
    CStillCapture m_stills;
    BOOL m_saveStills = FALSE;
    // Freeze mode is on with the capture filter of the running picture as its target.
    BOOL m_freezeOn = FALSE;
    // The library froze the picture for a press whose release has not come yet.
    BOOL m_shutterDown = FALSE;
};
