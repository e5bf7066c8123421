#!/bin/bash
# lumiset installed on a fresh root, two starts:
#  1. first run: the window at (203, 67); a second copy ends silently; the picture moves; the
#     camera facing the user (direction 0) gives a mirrored picture, `camctl turn` un-mirrors it
#     and turning it back mirrors it again; with the scene held still, dragging the brightness
#     slider from 32 to 50 changes the camera's register, the value box and the picture by just
#     what the register does; OK keeps 50 and saves the position.
#  2. restart: 50 comes back from the driver's parameters (register, slider, value box), the
#     window opens at a remembered place of its own layout; Esc (Cancel) ends it.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"
# shellcheck source=picture_checks.sh
source "$(dirname "$0")/picture_checks.sh"

install_root
load_layout C

# 1. First run.
start_lumiset
[ "$(window_position)" = "203,67" ] || fail "the first run opened at $(window_position), not 203,67"
wait_registers 0=32

# A second copy finds the product title and ends at once, showing nothing.
second=$E2E_WORK/second.out
timeout 10 env LANG=C "$E2E_LUMISET" >"$second" 2>&1 || fail "the second copy ended with $?"
[ ! -s "$second" ] || fail "the second copy said: $(cat "$second")"
windows=$(xdotool search --onlyvisible --name "$TITLE" | wc -l)
[ "$windows" = 1 ] || fail "$windows windows titled Vistrel after the second start"
kill -0 "$LUMISET_PID" || fail "the first copy ended with the second"

expect_picture mirrored "$E2E_OUT/en-start.png"
expect_scene_moving "$E2E_OUT/en-start.png"
# From here on the scene stands still, so that only the registers change the picture.
hold_scene
"$E2E_CAMCTL" turn 1 >/dev/null || fail "camctl turn 1 failed"
expect_picture plain "$E2E_OUT/en-turned.png"
"$E2E_CAMCTL" turn 0 >/dev/null || fail "camctl turn 0 failed"
expect_picture mirrored "$E2E_OUT/en-turned-back.png"
screenshot "$WINDOW" "$E2E_WORK/ramp-32.png"
ramp_before=$(ramp_rgb "$E2E_WORK/ramp-32.png" mirrored)
settled_screenshot "$E2E_WORK/at-32.png"
crop "$E2E_WORK/at-32.png" "$(place control 1038)" "$E2E_WORK/box-32.png"

# Drag the thumb from where it stands at 32 to where it stands at 50.
read -r x y <<<"$(centre thumb 1033 32)"
read -r x2 y2 <<<"$(centre thumb 1033 50)"
xdotool mousemove --sync --window "$WINDOW" "$x" "$y" mousedown 1 \
  mousemove --sync --window "$WINDOW" "$x2" "$y2" mouseup 1
wait_registers 0=50
settled_screenshot "$E2E_OUT/en-brightness-50.png"
shot=$E2E_OUT/en-brightness-50.png
crop "$shot" "$(place control 1038)" "$E2E_WORK/box-50.png"
crop "$shot" "$(place control 1033)" "$E2E_WORK/slider-50.png"
[ "$(different_pixels "$E2E_WORK/box-32.png" "$E2E_WORK/box-50.png")" != 0 ] ||
  fail "the brightness value box did not change with the slider"
expect_picture mirrored "$E2E_WORK/picture-50.png"
expect_brightened_32_to_50 "$ramp_before" mirrored "$E2E_WORK/ramp-50.png"

click_part control 1
wait_lumiset_end
[ "$(reg_dword "$PARAMETERS" Brightness)" = 50 ] ||
  fail "the driver keeps brightness $(reg_dword "$PARAMETERS" Brightness), not 50, after OK"
[ "$(reg_dword "$USER_KEY" WindowPositionWithOverlay_Left),$(reg_dword "$USER_KEY" WindowPositionWithOverlay_Top)" = "203,67" ] ||
  fail "OK saved no position 203,67 for the layout with the picture"

# 2. Restart, with remembered places for both layouts: the one with the picture is taken.
"$E2E_REG" add "$USER_KEY" /v WindowPositionWithOverlay_Left /t REG_DWORD /d 340 /f >/dev/null
"$E2E_REG" add "$USER_KEY" /v WindowPositionWithOverlay_Top /t REG_DWORD /d 150 /f >/dev/null
"$E2E_REG" add "$USER_KEY" /v WindowPositionNonOverlay_Left /t REG_DWORD /d 500 /f >/dev/null
"$E2E_REG" add "$USER_KEY" /v WindowPositionNonOverlay_Top /t REG_DWORD /d 400 /f >/dev/null
start_lumiset
[ "$(window_position)" = "340,150" ] || fail "the restart opened at $(window_position), not 340,150"
wait_registers 0=50
expect_picture mirrored "$E2E_WORK/picture-restart.png"
settled_screenshot "$E2E_OUT/en-restart.png"
crop "$E2E_OUT/en-restart.png" "$(place control 1038)" "$E2E_WORK/box-restart.png"
crop "$E2E_OUT/en-restart.png" "$(place control 1033)" "$E2E_WORK/slider-restart.png"
difference=$(different_pixels "$E2E_WORK/box-50.png" "$E2E_WORK/box-restart.png")
[ "$difference" = 0 ] || fail "the value box after the restart differs from '50' in $difference pixels"
difference=$(different_pixels "$E2E_WORK/slider-50.png" "$E2E_WORK/slider-restart.png")
[ "$difference" = 0 ] || fail "the slider after the restart differs from 50 in $difference pixels"

press Escape
wait_lumiset_end
[ "$(reg_dword "$PARAMETERS" Brightness)" = 50 ] || fail "Cancel lost the opening brightness 50"
position="$(reg_dword "$USER_KEY" WindowPositionWithOverlay_Left),$(reg_dword "$USER_KEY" WindowPositionWithOverlay_Top)"
[ "$position" = "340,150" ] || fail "Cancel saved $position, not 340,150"
position="$(reg_dword "$USER_KEY" WindowPositionNonOverlay_Left),$(reg_dword "$USER_KEY" WindowPositionNonOverlay_Top)"
[ "$position" = "500,400" ] || fail "the compact layout's place changed to $position"
echo "slider, restart and positions: all as expected"
