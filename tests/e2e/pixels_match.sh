#!/bin/bash
# The same dialog gives the same pixels headless (its own image, saved as PNG) and on the X
# server (a screenshot of its X window).
source "$(dirname "$0")/demo_common.sh"

mkdir -p "$E2E_OUT"
headless=$E2E_OUT/pixels-headless.png
onx=$E2E_OUT/pixels-x11.png
rm -f "$headless" "$onx"

# Forced headless although DISPLAY names a server: the window must not reach the server.
log=$E2E_WORK/headless.log
start_demo "$log" LANG=C VISTREL_DISPLAY=headless VISTREL_DEMO_SAVE="$headless"
wait_line "$log" '^saved ' >/dev/null || fail "the headless run saved no picture"
[ -s "$headless" ] || fail "the headless run saved an empty picture"
if xdotool search --name '^Demo dialog$' >/dev/null; then
  fail "VISTREL_DISPLAY=headless still made an X window"
fi
kill "$DEMO_PID"
wait "$DEMO_PID" 2>/dev/null

# On the server the window reaches the screen through a shared segment (MIT-SHM) when the
# server offers it, else with plain XPutImage as on a remote display: both give the same pixels.
xdotool mousemove --sync 0 0
for shm in 1 0; do
  log=$E2E_WORK/x11-$shm.log
  start_demo "$log" LANG=C VISTREL_X11_SHM=$shm VISTREL_DEBUG=x11
  window=$(find_window '^Demo dialog$')
  [ -n "$window" ] || fail "no X window titled 'Demo dialog'"
  way="with XPutImage"
  [ "$shm" = 1 ] && way="through MIT-SHM"
  grep -q "presenting $way" "$log.out" || fail "the demo was not $way: $(cat "$log.out")"
  geometry=$(xdotool getwindowgeometry "$window" | tr '\n' ' ')
  size=$(identify -format '%wx%h' "$headless")
  echo "headless image $size; X window ($way): $geometry"
  difference=$(screenshot_matching "$window" "$headless" "$onx") ||
    fail "$difference pixels differ between $headless and $onx ($way)"
  echo "headless and X11 pixels are identical ($size, $way)"
  press Escape
  wait_demo "$log"
done
