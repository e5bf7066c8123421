#!/bin/bash
# lumiset at scale 2 (VISTREL_SCALE=2): the window is twice its size on the screen, its text is
# drawn at the higher resolution rather than enlarged, and a click lands where the program's
# own (logical) places say.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"

install_root
load_layout C
start_lumiset VISTREL_SCALE=2

read -r width height <<<"$(xdotool getwindowgeometry "$WINDOW" |
  sed -n 's/^ *Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
[ "$width x $height" = "1300 x 650" ] || fail "at scale 2 the window is $width x $height"

# The caption's title, in device pixels. A picture merely enlarged is made of 2 x 2 blocks and
# comes back unchanged from halving and doubling it again; text drawn at twice the resolution
# does not.
shot=$E2E_OUT/scale-2.png
wait_registers 0=32
screenshot "$WINDOW" "$shot"
crop "$shot" "40 8 200 36" "$E2E_WORK/title.png"
convert "$E2E_WORK/title.png" -sample 50% -sample 200% "$E2E_WORK/title-blocks.png"
finer=$(different_pixels "$E2E_WORK/title.png" "$E2E_WORK/title-blocks.png")
[ "$finer" -gt 20 ] || fail "the title is an enlarged picture ($finer pixels finer than 2 x 2)"
lit=$(convert "$E2E_WORK/title.png" -threshold 50% -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$lit" -gt 100 ] || fail "no title text in $shot"

# OK, at its logical place doubled (Cancel lies under the status window on a screen this small);
# the window first to the screen's corner, since twice its size does not fit from where it opened.
xdotool windowmove --sync "$WINDOW" 0 0
for _ in $(seq 30); do
  [ "$(window_position)" = "0,0" ] && break
  sleep 0.1
done
read -r x y <<<"$(centre control 1)"
click_at "$WINDOW" "$((2 * x))" "$((2 * y))"
wait_lumiset_end
echo "scale 2: $width x $height, title finer than its pixels doubled by $finer pixels"
