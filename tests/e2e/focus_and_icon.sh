#!/bin/bash
# What other X clients see and do: the dialog's icon is published for the window manager, and
# the keyboard follows the X input focus from one top-level window to the other.
source "$(dirname "$0")/demo_common.sh"

log=$E2E_WORK/demo.log
start_demo "$log" LANG=C VISTREL_DEMO_COMPANION=1
dialog=$(find_window '^Demo dialog$')
companion=$(find_window '^Demo companion$')
if [ -z "$dialog" ] || [ -z "$companion" ]; then
  fail "the dialog and its companion are not both shown"
fi

icon=$(xprop -id "$dialog" _NET_WM_ICON | head -n 2 | tr -s '\t\n' '  ')
case "$icon" in
*"Icon (16 x 16):"*) ;;
*) fail "the dialog's icon is not published: $icon" ;;
esac

xdotool windowfocus --sync "$companion"
press Escape
wait_line "$log" '^companion key 27$' >/dev/null || fail "Esc did not reach the focused companion"
kill -0 "$DEMO_PID" || fail "Esc meant for the companion ended the dialog"

xdotool windowfocus --sync "$dialog"
press Escape
wait_demo "$log"
grep -q '^end 2$' "$log" || fail "Esc did not end the dialog once it had the focus again"
echo "icon published; keys followed the X focus to the companion and back"
