#!/bin/bash
# lumiset under LANG=ja_JP.UTF-8: the Japanese layout (its own size), the product title
# "Vistrel" (string 116 is the same in both tables), the live picture, the Mode tab clicked in
# the Japanese places writing the camera, and screenshots kept for people to look at: the X
# server's and the platform's own (SIGUSR1).
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"
# shellcheck source=picture_checks.sh
source "$(dirname "$0")/picture_checks.sh"

install_root
load_layout ja_JP.UTF-8
own=$E2E_WORK/platform-ja
mkdir -p "$own"
start_lumiset LANG=ja_JP.UTF-8 VISTREL_SCREENSHOT_DIR="$own"
read -r width height <<<"$(grep '^window ' "$LAYOUT" | cut -d' ' -f2-)"
geometry=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = "${width}x$height" ] || fail "the Japanese dialog is $geometry, not ${width}x$height"
expect_picture mirrored "$E2E_WORK/ja-picture.png"
settled_screenshot "$E2E_OUT/ja-image.png"
platform_screenshots "$LUMISET_PID" "$own" || fail "SIGUSR1 saved no picture"
# Every window is saved in turn (each file appears whole, by renaming); the dialog's may come
# after the thumb-wheel status window's.
for _ in $(seq 50); do
  saved=$(find "$own" -name 'Vistrel-*.png' | head -n 1)
  [ -n "$saved" ] && break
  sleep 0.1
done
[ -n "$saved" ] || fail "the platform saved no picture of the dialog: $(ls "$own")"
cp "$saved" "$E2E_OUT/ja-platform.png"

click_part tab 1
click_part control 1045 # 屋外 (outdoor): white balance 2 over the factory mode 0x20
wait_registers 5=$((0x22))
settled_screenshot "$E2E_OUT/ja-mode.png"
press Escape
wait_lumiset_end
echo "Japanese: $geometry, screenshots in $E2E_OUT"
