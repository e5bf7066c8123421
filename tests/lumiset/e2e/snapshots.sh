#!/bin/bash
# lumiset keeps still pictures: `camctl shutter 5` freezes the picture (the whole video, frame
# counter included, stays as it was while the scene goes on) and a 320 x 240 PNG appears in
# the user's pictures folder under Vistrel/, which the thumb wheel's status window names;
# `camctl shutter 0` lets the picture move again. A second press gives a second file.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"
# shellcheck source=picture_checks.sh
source "$(dirname "$0")/picture_checks.sh"

install_root
load_layout C
home=$E2E_WORK/home
mkdir -p "$home/.config"
# The folder of the user's configuration, not ~/Pictures.
echo 'XDG_PICTURES_DIR="$HOME/Photos"' >"$home/.config/user-dirs.dirs"
stills=$home/Photos/Vistrel

# video_part <png> <out>: the whole picture, its frame counter included.
video_part() {
  crop "$1" "$(place video)" "$2"
}

# wait_stills <n>: waits up to five seconds for n PNG files in the stills folder.
wait_stills() {
  for _ in $(seq 50); do
    [ "$(find "$stills" -name 'Vistrel-*.png' 2>/dev/null | wc -l)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$(find "$stills" -name '*.png' 2>/dev/null | wc -l) stills, not $1, in $stills"
}

start_lumiset HOME="$home" XDG_CONFIG_HOME=
wait_registers 0=32
screenshot "$WINDOW" "$E2E_WORK/before.png"
expect_scene_moving "$E2E_WORK/before.png"

"$E2E_CAMCTL" shutter 5 >/dev/null || fail "camctl shutter 5 failed"
wait_stills 1
screenshot "$WINDOW" "$E2E_OUT/stills-frozen-1.png"
sleep 0.5
screenshot "$WINDOW" "$E2E_OUT/stills-frozen-2.png"
video_part "$E2E_OUT/stills-frozen-1.png" "$E2E_WORK/frozen-1.png"
video_part "$E2E_OUT/stills-frozen-2.png" "$E2E_WORK/frozen-2.png"
changed=$(different_pixels "$E2E_WORK/frozen-1.png" "$E2E_WORK/frozen-2.png")
[ "$changed" = 0 ] || fail "the picture moved by $changed pixels while the shutter was down"

still=$(find "$stills" -name 'Vistrel-*.png' | head -1)
[[ "$(basename "$still")" =~ ^Vistrel-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "still named $still"
[ "$(identify -format '%wx%h' "$still")" = 320x240 ] ||
  fail "the still is $(identify -format '%wx%h' "$still"), not 320x240"
STATUS=$(find_window '^Turnix$')
[ -n "$STATUS" ] || fail "no thumb-wheel status window"
screenshot "$STATUS" "$E2E_OUT/stills-status-saved.png"

"$E2E_CAMCTL" shutter 0 >/dev/null || fail "camctl shutter 0 failed"
expect_scene_moving "$E2E_OUT/stills-frozen-2.png"

"$E2E_CAMCTL" shutter 5 >/dev/null || fail "camctl shutter 5 failed"
wait_stills 2
"$E2E_CAMCTL" shutter 0 >/dev/null || fail "camctl shutter 0 failed"
[ -z "$(find "$stills" -name '.*')" ] || fail "a temporary file stayed in $stills"

press Escape
wait_lumiset_end
echo "stills: frozen while the shutter was down, two files, moving again after it"
