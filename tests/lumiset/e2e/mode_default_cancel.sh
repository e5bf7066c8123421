#!/bin/bash
# lumiset opening with settings of its own in the driver's parameters: the Mode tab, clicked
# with the mouse, shows the radio groups, whose clicks write the camera's mode register; Default
# gives the camera its factory values and shows them; Cancel puts the opening values back into
# the camera, which keeps them in its parameters.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"

install_root
load_layout C

# Opening values: brightness 10, contrast 40, hue 20, colour 50, sharpness 30; mode 0x26 is
# white balance 2 (outdoor), exposure 1 (1/100), picture mode 2 (frame).
opening=(10 40 20 50 30 38)
names=(Brightness Contrast Hue Color Sharpness MutePictureExposureWhitebalance)
values=$E2E_WORK/opening.reg
{
  echo "Vistrel registry export 1"
  echo
  echo "[HKEY_LOCAL_MACHINE${PARAMETERS#HKLM}]"
  for i in "${!names[@]}"; do
    printf '"%s"=dword:0x%08x\n' "${names[$i]}" "${opening[$i]}"
  done
} >"$values"
"$E2E_REG" import "$values" >/dev/null || fail "cannot import $values"

start_lumiset
wait_registers 0=10 1=40 2=20 3=50 4=30 5=38

settled_screenshot "$E2E_WORK/open.png"

# The Mode tab. A radio click that missed the page would land on the brightness slider, whose
# register is checked below to be unchanged.
click_part tab 1
settled_screenshot "$E2E_WORK/mode-before.png"
click_part control 1047 # Field: picture mode 0
wait_registers 5=$((0x06))
click_part control 1046 # Hold: white balance 3
wait_registers 5=$((0x07))
click_part control 1053 # Hold: exposure 3
wait_registers 5=$((0x0F)) 0=10
settled_screenshot "$E2E_OUT/en-mode.png"
difference=$(different_pixels "$E2E_WORK/mode-before.png" "$E2E_OUT/en-mode.png")
[ "$difference" != 0 ] || fail "the radio clicks changed nothing on the screen"

# Default: the camera's factory values, in the camera and on the panel (Frame selected again,
# Field cleared).
crop "$E2E_OUT/en-mode.png" "$(place control 1048)" "$E2E_WORK/frame-before.png"
click_part control 1005
wait_registers 0=32 1=32 2=32 3=32 4=24 5=32
settled_screenshot "$E2E_OUT/en-mode-default.png"
crop "$E2E_OUT/en-mode-default.png" "$(place control 1048)" "$E2E_WORK/frame-after.png"
[ "$(different_pixels "$E2E_WORK/frame-before.png" "$E2E_WORK/frame-after.png")" != 0 ] ||
  fail "Default did not select Frame on the Mode page"

# Back on the Image page the brightness thumb has moved from where it stands at 10 to where it
# stands at 32, and looks there as it looked at 10 when the dialog opened (inside its edge: the
# slider's dotted focus frame crosses the thumb's rectangle at the edge, in another phase).
click_part tab 0
settled_screenshot "$E2E_OUT/en-image-default.png"
crop "$E2E_WORK/open.png" "$(inside 2 thumb 1033 10)" "$E2E_WORK/thumb-open.png"
crop "$E2E_OUT/en-image-default.png" "$(inside 2 thumb 1033 32)" "$E2E_WORK/thumb-default.png"
crop "$E2E_OUT/en-image-default.png" "$(inside 2 thumb 1033 10)" "$E2E_WORK/thumb-left.png"
difference=$(different_pixels "$E2E_WORK/thumb-open.png" "$E2E_WORK/thumb-default.png")
[ "$difference" = 0 ] || fail "no brightness thumb at 32 after Default ($difference pixels differ)"
[ "$(different_pixels "$E2E_WORK/thumb-open.png" "$E2E_WORK/thumb-left.png")" != 0 ] ||
  fail "the brightness thumb still stands at 10 after Default"

# Cancel: the opening values go back into the camera, which stores them when it closes.
click_part control 2
wait_lumiset_end
for i in "${!names[@]}"; do
  value=$(reg_dword "$PARAMETERS" "${names[$i]}")
  [ "$value" = "${opening[$i]}" ] ||
    fail "after Cancel the camera keeps ${names[$i]} $value, not ${opening[$i]}"
done
echo "mode clicks, Default and Cancel: all as expected"
