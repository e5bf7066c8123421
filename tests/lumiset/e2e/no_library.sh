#!/bin/bash
# lumiset with the camera library's path missing from the registry: "Tessvid.dll Load Error",
# then "Tessvid.dll Open Error", each in a message box captioned with the application's name
# "Lumiset" (not the file's, lumiset), then the compact dialog without the picture, at the
# compact layout's own place (the place remembered for the full layout is not taken, and stays
# as it was).
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"

install_root
load_layout C
"$E2E_REG" delete "$SHARED_DLLS" /v Tessvid.dll /f >/dev/null || fail "cannot delete the path"
"$E2E_REG" add "$USER_KEY" /v WindowPositionWithOverlay_Left /t REG_DWORD /d 340 /f >/dev/null
"$E2E_REG" add "$USER_KEY" /v WindowPositionWithOverlay_Top /t REG_DWORD /d 150 /f >/dev/null

xdotool mousemove --sync 0 0
LUMISET_LOG=$E2E_WORK/lumiset.log
env LANG=C "$E2E_LUMISET" >"$LUMISET_LOG" 2>&1 &
LUMISET_PID=$!

# message_box <out>: waits for the message box, keeps a picture of it and presses Enter.
message_box() {
  local box
  box=$(find_window '^Lumiset$')
  [ -n "$box" ] || fail "no message box: $(cat "$LUMISET_LOG")"
  if xdotool search --onlyvisible --name "$TITLE" | grep -q .; then
    fail "the dialog is visible before the message boxes are closed"
  fi
  stable_screenshot "$box" "$1"
  press Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Lumiset$' | grep -qx "$box" || return 0
    sleep 0.1
  done
  fail "Enter did not close the message box"
}
message_box "$E2E_OUT/en-load-error.png"
message_box "$E2E_OUT/en-open-error.png"
[ "$(different_pixels "$E2E_OUT/en-load-error.png" "$E2E_OUT/en-open-error.png")" != 0 ] ||
  fail "the two message boxes look the same"

WINDOW=$(find_window "$TITLE")
[ -n "$WINDOW" ] || fail "no dialog after the messages: $(cat "$LUMISET_LOG")"
[ "$(window_position)" = "203,67" ] || fail "the compact dialog opened at $(window_position)"
# The compact layout is the full one 330 pixels narrower, with the same height.
read -r full_width full_height <<<"$(grep '^window ' "$LAYOUT" | cut -d' ' -f2-)"
geometry=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = "$((full_width - 330))x$full_height" ] ||
  fail "the compact dialog is $geometry, not $((full_width - 330))x$full_height"
stable_screenshot "$WINDOW" "$E2E_OUT/en-compact.png"

press Escape
wait_lumiset_end
position="$(reg_dword "$USER_KEY" WindowPositionNonOverlay_Left),$(reg_dword "$USER_KEY" WindowPositionNonOverlay_Top)"
[ "$position" = "203,67" ] || fail "the compact layout's place was saved as $position"
position="$(reg_dword "$USER_KEY" WindowPositionWithOverlay_Left),$(reg_dword "$USER_KEY" WindowPositionWithOverlay_Top)"
[ "$position" = "340,150" ] || fail "the full layout's place changed to $position"
echo "missing library: two messages, compact dialog, own place"
