#!/bin/bash
# Moving the dialog: a drag on the caption the platform draws moves the X window and the
# window rectangle the program sees; a move made by the X server's client (here xdotool, as a
# window manager would) moves the program's window rectangle too.
source "$(dirname "$0")/demo_common.sh"

# x_position <window>: "x y" of the X window on the screen.
x_position() {
  xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
}

# wait_position <window> <x> <y>: waits up to five seconds for the X window to get there.
wait_position() {
  for _ in $(seq 50); do
    [ "$(x_position "$1")" = "$2 $3" ] && return 0
    sleep 0.1
  done
  return 1
}

# close_demo <window> <log>: closes the dialog and waits for the demo to end.
close_demo() {
  "$E2E_SEND_CLOSE" "$1" || fail "could not close the dialog"
  wait_demo "$2"
}

# last_rect <log>: the window rectangle the dialog reported last (at its end).
last_rect() {
  grep '^rect ' "$1" | tail -n 1 | cut -d' ' -f2-
}

log=$E2E_WORK/drag.log
start_demo "$log" LANG=C
window=$(find_window '^Demo dialog$')
[ -n "$window" ] || fail "no X window titled 'Demo dialog'"
read -r left top right bottom <<<"$(grep '^rect ' "$log" | head -n 1 | cut -d' ' -f2-)"
[ -n "$bottom" ] || fail "the demo reported no window rectangle"
[ "$(x_position "$window")" = "$left $top" ] || fail "the X window is not where the dialog is"
x=$(((left + right) / 2))
y=$((top + 10))
xdotool mousemove --sync "$x" "$y" mousedown 1 \
  mousemove --sync $((x + 15)) $((y + 5)) \
  mousemove --sync $((x + 40)) $((y + 25)) mouseup 1
wait_position "$window" $((left + 40)) $((top + 25)) ||
  fail "the X window is at $(x_position "$window") after the drag, not $((left + 40)) $((top + 25))"
grep -q '^move ' "$log" || fail "the dialog got no WM_MOVE"
close_demo "$window" "$log"
got=$(last_rect "$log")
want="$((left + 40)) $((top + 25)) $((right + 40)) $((bottom + 25))"
[ "$got" = "$want" ] || fail "after the drag the dialog was at $got, not $want"
echo "the caption drag moved the dialog from $left,$top to $got"

log=$E2E_WORK/windowmove.log
start_demo "$log" LANG=C
window=$(find_window '^Demo dialog$')
[ -n "$window" ] || fail "no second dialog"
read -r left top right bottom <<<"$(grep '^rect ' "$log" | head -n 1 | cut -d' ' -f2-)"
moves=$(grep -c '^move ' "$log")
xdotool windowmove --sync "$window" 300 200 || fail "xdotool could not move the window"
for _ in $(seq 50); do
  [ "$(grep -c '^move ' "$log")" -gt "$moves" ] && break
  sleep 0.1
done
[ "$(grep -c '^move ' "$log")" -gt "$moves" ] || fail "the dialog got no WM_MOVE for the X move"
sleep 0.3
[ "$(x_position "$window")" = "300 200" ] || fail "the X window went on to $(x_position "$window")"
close_demo "$window" "$log"
got=$(last_rect "$log")
want="300 200 $((300 + right - left)) $((200 + bottom - top))"
[ "$got" = "$want" ] || fail "after the X move the dialog was at $got, not $want"
echo "the X move put the dialog at $got"
