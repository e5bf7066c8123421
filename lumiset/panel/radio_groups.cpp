// Selection of a setting's value in its radio group: the value's button gets the selected
// state and every other button of the group loses it; a value without a button changes
// nothing.
#include <initializer_list>

#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"

namespace {

constexpr int kNoButton = 0;

int whiteBalanceButton(int value) {
    switch (value) {
    case 0:
        return IDC_WB_AUTO;
    case 1:
        return IDC_WB_INDOOR;
    case 2:
        return IDC_WB_OUTDOOR;
    case 3:
        return IDC_WB_HOLD;
    default:
        return kNoButton;
    }
}

int pictureModeButton(int value) {
    switch (value) {
    case 0:
        return IDC_PM_FIELD;
    case 2:
        return IDC_PM_FRAME;
    case 3:
        return IDC_PM_INTERPOLATED;
    default:
        return kNoButton;
    }
}

int exposureButton(int value) {
    switch (value) {
    case 0:
        return IDC_EXP_AUTO;
    case 1:
        return IDC_EXP_100;
    case 2:
        return IDC_EXP_MANUAL;
    case 3:
        return IDC_EXP_HOLD;
    default:
        return kNoButton;
    }
}

} // namespace

void CCameraDlg::SelectWhiteBalance(int value) {
    const int selected = whiteBalanceButton(value);
    if (selected == kNoButton) {
        return;
    }
    for (int id : {IDC_WB_AUTO, IDC_WB_INDOOR, IDC_WB_OUTDOOR, IDC_WB_HOLD}) {
        if (CWnd* button = RadioButton(id)) {
            button->SendMessage(BM_SETCHECK, id == selected ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void CCameraDlg::SelectPictureMode(int value) {
    const int selected = pictureModeButton(value);
    if (selected == kNoButton) {
        return;
    }
    for (int id : {IDC_PM_FIELD, IDC_PM_FRAME, IDC_PM_INTERPOLATED}) {
        if (CWnd* button = RadioButton(id)) {
            button->SendMessage(BM_SETCHECK, id == selected ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void CCameraDlg::SelectExposure(int value) {
    const int selected = exposureButton(value);
    if (selected == kNoButton) {
        return;
    }
    for (int id : {IDC_EXP_AUTO, IDC_EXP_100, IDC_EXP_MANUAL, IDC_EXP_HOLD}) {
        if (CWnd* button = RadioButton(id)) {
            button->SendMessage(BM_SETCHECK, id == selected ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void CCameraDlg::FocusPictureModeButton(int value) {
    const int id = pictureModeButton(value);
    if (CWnd* button = id == kNoButton ? nullptr : RadioButton(id)) {
        button->SetFocus();
    }
}
