#!/usr/bin/env bash
# The library exports exactly its 49 TS_ entry points and no other TS_ or Ts symbol.
set -euo pipefail
lib=$1
expected=(
  TS_Open TS_Close
  TS_GetBrightness TS_SetBrightness TS_GetContrast TS_SetContrast TS_GetHue TS_SetHue
  TS_GetColor TS_SetColor TS_GetSharpness TS_SetSharpness
  TS_GetExposure TS_SetExposure TS_GetAgc TS_SetAgc TS_GetShutter TS_SetShutter
  TS_GetWhiteBalance TS_SetWhiteBalance TS_GetPictureMode TS_SetPictureMode TS_GetMute TS_SetMute
  TS_GetShutdownRequest TS_SetShutdownRequest TS_GetCameraControl TS_SetCameraControl
  TS_SetDefaultRequest TS_GetCameraReady TS_GetPositionSw TS_GetCameraRevision TS_GetRomVersion
  TS_SetCameraPowerStatus TS_GetCameraPowerStatus TS_GetCameraDirection
  TS_IsCameraAvailable
  TS_Capture TS_CopyFrom TS_CopyFromTakePic TS_GetPicSavedStatus TS_StopVideo TS_StartVideo
  TS_DisableCapturePin
  TS_ShutterFreeze TS_SetMirrorInObverse TS_SetHFlip TS_SetSingleBuffer TS_SetOverlayDefault
)
actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -E '^(TS_|Ts)' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  echo "exports differ from the 49 entry points:"
  diff <(echo "$wanted") <(echo "$actual") || true
  exit 1
fi
[ "$(echo "$actual" | wc -l)" -eq 49 ] || { echo "expected 49 exports"; exit 1; }
echo "49 TS_ exports"
