#!/bin/bash
# Keys typed on the X server reach the dialog manager: arrows move the focused trackbar, Tab
# moves the focus to the next one, Enter presses the default button, Esc cancels.
source "$(dirname "$0")/demo_common.sh"

log=$E2E_WORK/enter.log
start_demo "$log" LANG=C
window=$(find_window '^Demo dialog$')
[ -n "$window" ] || fail "no X window titled 'Demo dialog'"
press Right
wait_line "$log" '^position 1001 6$' >/dev/null || fail "Right did not move the first trackbar"
press Tab Right Right
wait_line "$log" '^position 1003 7$' >/dev/null || fail "Tab did not move the focus on"
grep -q '^position 1001 [^6]' "$log" && fail "the first trackbar moved after Tab"
press Return
wait_demo "$log"
grep -q '^end 1$' "$log" || fail "Enter did not end the dialog with IDOK"

log=$E2E_WORK/escape.log
start_demo "$log" LANG=C
find_window '^Demo dialog$' >/dev/null || fail "no second dialog"
press Escape
wait_demo "$log"
grep -q '^end 2$' "$log" || fail "Esc did not end the dialog with IDCANCEL"
echo "Right, Tab, Enter and Esc all reached the dialog"
