// Points the device path that the Video for Windows compatibility driver keeps in the registry
// at the camera's video device interface.
#pragma once

// 1 when the new device path was written, else 0.
int SelectCameraForVfw();
