#!/bin/bash
# lumiset with the thumb-wheel library installed: its status window stands at the screen's lower
# right with the item list; a click on it presses the current item (brightness), which shows the
# item's hint; eighteen notches of the mouse wheel over the hint raise the camera's brightness
# from 32 to 50 and the picture of the held scene follows by just what the register does; Shift
# shows the button list, and a Shift+click presses its current button, OK, which ends the
# program with the new value kept.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"
# shellcheck source=picture_checks.sh
source "$(dirname "$0")/picture_checks.sh"

install_root
load_layout C
[ -n "$("$E2E_REG" query "$SHARED_DLLS" /v Turnix.dll 2>/dev/null)" ] ||
  fail "setup did not record the thumb-wheel library"

start_lumiset
wait_registers 0=32
STATUS=$(find_window '^Turnix$')
[ -n "$STATUS" ] || fail "no thumb-wheel status window"

read -r screen_w screen_h <<<"$(xdotool getdisplaygeometry)"
read -r x y width height <<<"$(xdotool getwindowgeometry --shell "$STATUS" |
  sed -n 's/^[XYWIDTHEG]*=//p' | tr '\n' ' ')"
echo "status window at $x,$y, $width x $height on a $screen_w x $screen_h screen"
if [ "$x" -le $((screen_w / 2)) ] || [ "$y" -le $((screen_h / 2)) ]; then
  fail "the status window is not at the screen's lower right"
fi
stable_screenshot "$STATUS" "$E2E_OUT/wheel-list.png"

# The caption presses the current item; the window then shows the brightness hint.
caption_x=$((width / 2))
caption_y=8
click_at "$STATUS" "$caption_x" "$caption_y"
stable_screenshot "$STATUS" "$E2E_OUT/wheel-hint.png"
[ "$(different_pixels "$E2E_OUT/wheel-list.png" "$E2E_OUT/wheel-hint.png")" != 0 ] ||
  fail "pressing the item left the status window as it was"

expect_picture mirrored "$E2E_WORK/picture-32.png"
hold_scene
screenshot "$WINDOW" "$E2E_WORK/ramp-32.png"
ramp_before=$(ramp_rgb "$E2E_WORK/ramp-32.png" mirrored)

# Wheel up, eighteen notches (X button 4), one at a time. The pointer moves a little first:
# xdotool's --sync waits for a move, and the pointer still stands where it clicked.
xdotool mousemove --sync --window "$STATUS" "$caption_x" $((caption_y + 2)) \
  click --repeat 18 --delay 30 4
wait_registers 0=50
expect_picture mirrored "$E2E_WORK/picture-50.png"
expect_brightened_32_to_50 "$ramp_before" mirrored "$E2E_WORK/ramp-50.png"

# Shift over the status window shows the button list; a Shift+click presses OK.
xdotool keydown shift mousemove --sync --window "$STATUS" "$caption_x" $((caption_y + 1))
stable_screenshot "$STATUS" "$E2E_OUT/wheel-buttons.png"
xdotool click 1 keyup shift
wait_lumiset_end
[ "$(reg_dword "$PARAMETERS" Brightness)" = 50 ] ||
  fail "the driver keeps brightness $(reg_dword "$PARAMETERS" Brightness), not 50, after OK"
if xdotool search --onlyvisible --name '^Turnix$' >/dev/null; then
  fail "the status window outlived the program"
fi
echo "wheel: brightness 50 kept after OK from the button list"
