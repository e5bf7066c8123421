#!/bin/bash
# Closing from outside the dialog ends it as Cancel does: a click on the close box the
# platform draws in its own caption, and a window manager's WM_DELETE_WINDOW request.
source "$(dirname "$0")/demo_common.sh"

log=$E2E_WORK/box.log
start_demo "$log" LANG=C
window=$(find_window '^Demo dialog$')
[ -n "$window" ] || fail "no X window titled 'Demo dialog'"
read -r left top right bottom <<<"$(part "$log" closebox 0)"
[ -n "$bottom" ] || fail "the demo reported no close box"
click_at "$window" $(((left + right) / 2)) $(((top + bottom) / 2))
wait_demo "$log"
grep -q '^end 2$' "$log" || fail "the close box did not end the dialog with IDCANCEL"
echo "the close box at $left,$top-$right,$bottom closed the dialog"

log=$E2E_WORK/delete.log
start_demo "$log" LANG=C
window=$(find_window '^Demo dialog$')
[ -n "$window" ] || fail "no second dialog"
"$E2E_SEND_CLOSE" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_demo "$log"
grep -q '^end 2$' "$log" || fail "WM_DELETE_WINDOW did not end the dialog with IDCANCEL"
echo "WM_DELETE_WINDOW closed the dialog"
