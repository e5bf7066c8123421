// CCameraDlg: construction, the control exchange and the message map.
#include "shell/camera_dialog.h"

#include "resources/resource_ids.h"
#include "shell/registered_messages.h"

CCameraDlg::CCameraDlg(CWnd* parent) : CDialog(IDD_CAMERA_DIALOG, parent) {
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

CCameraDlg::~CCameraDlg() = default;

void CCameraDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PREVIEW, m_preview);
    DDX_Control(exchange, IDC_PM_FRAME, m_frameRadio);
    DDX_Control(exchange, IDC_PM_INTERPOLATED, m_interpolatedRadio);
    DDX_Control(exchange, IDC_WB_INDOOR, m_indoorRadio);
    DDX_Control(exchange, IDC_WB_OUTDOOR, m_outdoorRadio);
    DDX_Control(exchange, IDC_WB_HOLD, m_wbHoldRadio);
    DDX_Control(exchange, IDC_EXP_100, m_exposure100Radio);
    DDX_Control(exchange, IDC_EXP_HOLD, m_exposureHoldRadio);
    DDX_Control(exchange, IDC_WB_AUTO, m_wbAutoRadio);
    DDX_Control(exchange, IDC_PM_FIELD, m_fieldRadio);
    DDX_Control(exchange, IDC_EXP_AUTO, m_exposureAutoRadio);
    DDX_Control(exchange, IDC_HELP_BUTTON, m_helpButton);
    DDX_Control(exchange, IDC_DEFAULT, m_defaultButton);
    DDX_Control(exchange, IDCANCEL, m_cancelButton);
    DDX_Control(exchange, IDOK, m_okButton);
    DDX_Control(exchange, IDC_VIEW_TOGGLE, m_viewToggle);
    DDX_Control(exchange, IDC_LABEL_WHITE_BALANCE, m_whiteBalanceLabel);
    DDX_Control(exchange, IDC_LABEL_FIELD_FRAME, m_fieldFrameLabel);
    DDX_Control(exchange, IDC_LABEL_SHUTTER_SPEED, m_shutterSpeedLabel);
    DDX_Control(exchange, IDC_BOX_CONTRAST, m_contrastBox);
    DDX_Control(exchange, IDC_BOX_SHARPNESS, m_sharpnessBox);
    DDX_Control(exchange, IDC_BOX_HUE, m_hueBox);
    DDX_Control(exchange, IDC_BOX_COLOR, m_colorBox);
    DDX_Control(exchange, IDC_BOX_BRIGHTNESS, m_brightnessBox);
    DDX_Control(exchange, IDC_BOX_AGC, m_agcBox);
    DDX_Control(exchange, IDC_BOX_SHUTTER, m_shutterBox);
    DDX_Control(exchange, IDC_SLIDER_COLOR, m_colorSlider);
    DDX_Control(exchange, IDC_SLIDER_SHARPNESS, m_sharpnessSlider);
    DDX_Control(exchange, IDC_SLIDER_HUE, m_hueSlider);
    DDX_Control(exchange, IDC_SLIDER_CONTRAST, m_contrastSlider);
    DDX_Control(exchange, IDC_SLIDER_BRIGHTNESS, m_brightnessSlider);
    DDX_Control(exchange, IDC_SLIDER_AGC, m_agcSlider);
    DDX_Control(exchange, IDC_SLIDER_SHUTTER, m_shutterSlider);
    DDX_Control(exchange, IDC_LABEL_SHUTTER, m_shutterLabel);
    DDX_Control(exchange, IDC_LABEL_SHARPNESS, m_sharpnessLabel);
    DDX_Control(exchange, IDC_LABEL_HUE, m_hueLabel);
    DDX_Control(exchange, IDC_LABEL_CONTRAST, m_contrastLabel);
    DDX_Control(exchange, IDC_LABEL_COLOR, m_colorLabel);
    DDX_Control(exchange, IDC_LABEL_AGC, m_agcLabel);
    DDX_Control(exchange, IDC_LABEL_BRIGHTNESS, m_brightnessLabel);
    DDX_Control(exchange, IDC_TAB, m_tab);
}

BEGIN_MESSAGE_MAP(CCameraDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_DEFAULT, &CCameraDlg::OnDefault)
ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CCameraDlg::OnSelChangeTab)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER_BRIGHTNESS, &CCameraDlg::OnCustomDrawBrightness)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER_CONTRAST, &CCameraDlg::OnCustomDrawContrast)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER_HUE, &CCameraDlg::OnCustomDrawHue)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER_COLOR, &CCameraDlg::OnCustomDrawColor)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER_SHARPNESS, &CCameraDlg::OnCustomDrawSharpness)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER_AGC, &CCameraDlg::OnCustomDrawHidden)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER_SHUTTER, &CCameraDlg::OnCustomDrawHidden)
ON_BN_CLICKED(IDC_VIEW_TOGGLE, &CCameraDlg::OnToggleView)
ON_BN_CLICKED(IDC_WB_AUTO, &CCameraDlg::OnWhiteBalanceAuto)
ON_BN_CLICKED(IDC_WB_HOLD, &CCameraDlg::OnWhiteBalanceHold)
ON_BN_CLICKED(IDC_WB_INDOOR, &CCameraDlg::OnWhiteBalanceIndoor)
ON_BN_CLICKED(IDC_WB_OUTDOOR, &CCameraDlg::OnWhiteBalanceOutdoor)
ON_BN_CLICKED(IDC_PM_FIELD, &CCameraDlg::OnPictureModeField)
ON_BN_CLICKED(IDC_PM_FRAME, &CCameraDlg::OnPictureModeFrame)
ON_BN_CLICKED(IDC_PM_INTERPOLATED, &CCameraDlg::OnPictureModeInterpolated)
ON_BN_CLICKED(IDC_EXP_AUTO, &CCameraDlg::OnExposureAuto)
ON_BN_CLICKED(IDC_EXP_HOLD, &CCameraDlg::OnExposureHold)
ON_BN_CLICKED(IDC_EXP_MANUAL, &CCameraDlg::OnExposureManual)
ON_BN_CLICKED(IDC_EXP_100, &CCameraDlg::OnExposure100)
ON_BN_CLICKED(IDC_HELP_BUTTON, &CCameraDlg::OnHelpButton)
ON_EN_SETFOCUS(IDC_BOX_BRIGHTNESS, &CCameraDlg::OnSetFocusBrightnessBox)
ON_EN_SETFOCUS(IDC_BOX_CONTRAST, &CCameraDlg::OnSetFocusContrastBox)
ON_EN_SETFOCUS(IDC_BOX_HUE, &CCameraDlg::OnSetFocusHueBox)
ON_EN_SETFOCUS(IDC_BOX_SHARPNESS, &CCameraDlg::OnSetFocusSharpnessBox)
ON_EN_SETFOCUS(IDC_BOX_COLOR, &CCameraDlg::OnSetFocusColorBox)
ON_REGISTERED_MESSAGE(g_tessvidEventMessage, &CCameraDlg::OnTessvidEvent)
ON_REGISTERED_MESSAGE(g_turnixMessage, &CCameraDlg::OnTurnix)
ON_WM_QUERYENDSESSION()
ON_MESSAGE(WM_POWERBROADCAST, &CCameraDlg::OnPowerBroadcast)
ON_WM_TIMER()
END_MESSAGE_MAP()
