#!/bin/bash
# A click on the trackbar's channel right of the thumb, through the X server, pages the
# position up and repaints the trackbar (custom-draw notifications).
source "$(dirname "$0")/demo_common.sh"

log=$E2E_WORK/demo.log
xdotool mousemove --sync 0 0
start_demo "$log" LANG=C
window=$(find_window '^Demo dialog$')
[ -n "$window" ] || fail "no X window titled 'Demo dialog'"

read -r left top right bottom <<<"$(part "$log" channel 1001)"
read -r _ _ thumb_right _ <<<"$(part "$log" thumb 1001)"
draws_before=$(grep -c '^customdraw 1001 ' "$log")
x=$(((thumb_right + right) / 2))
y=$(((top + bottom) / 2))
echo "channel $left $top $right $bottom, thumb right $thumb_right: clicking at $x,$y"
click_at "$window" "$x" "$y"

line=$(wait_line "$log" '^position 1001 ') || fail "no position report after the click"
position=${line##* }
[ "$position" -gt 5 ] || fail "position $position did not move right of 5"
for _ in $(seq 50); do
  draws_after=$(grep -c '^customdraw 1001 ' "$log")
  [ "$draws_after" -gt "$draws_before" ] && break
  sleep 0.1
done
[ "$draws_after" -gt "$draws_before" ] ||
  fail "no NM_CUSTOMDRAW after the click ($draws_before before, $draws_after after)"
echo "position 5 -> $position, custom draws $draws_before -> $draws_after"

press Escape
wait_demo "$log"
grep -q '^end 2$' "$log" || fail "Esc did not end the dialog with IDCANCEL"
