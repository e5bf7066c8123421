#!/bin/bash
# lumiset among the desktop's windows, with no window manager ("bare") or under openbox:
#  1. the keyboard starts in the dialog, not in the thumb wheel's status window;
#  2. the About box opens from the system menu all three ways (Alt+Space, a click on the
#     caption's icon, a right click on the caption) and closes;
#  3. after F1's help is closed, End moves the slider that had the focus;
#  4. holding Shift shows the status window's button list;
#  5. a caption drag moves the window;
#  6. under openbox, the caption turns inactive while another program has the keyboard and
#     active again when the dialog gets it back.
# openbox's stock configuration keeps Alt+Space for its own window menu, as it does for every
# program; here it runs with that one binding left out, so that the key reaches the program.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"

wm=${1:-bare}
install_root
load_layout C

if [ "$wm" = openbox ]; then
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/test installs it)"
  sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$E2E_WORK/rc.xml"
  openbox --config-file "$E2E_WORK/rc.xml" >"$E2E_WORK/openbox.log" 2>&1 &
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
fi

start_lumiset
STATUS=$(find_window '^Turnix$')
[ -n "$STATUS" ] || fail "no thumb-wheel status window"

focused() {
  for _ in $(seq 30); do
    [ "$(xdotool getwindowfocus)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# 1.
focused "$WINDOW" || fail "the keyboard is on $(xdotool getwindowfocus), not on the dialog"
xprop -id "$STATUS" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY ||
  fail "the status window is no utility window"

# 2. The About box is a second window titled Vistrel; Enter presses its OK.
dialogs() {
  xdotool search --onlyvisible --name "$TITLE" | wc -l
}
wait_dialogs() {
  for _ in $(seq 30); do
    [ "$(dialogs)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# The open menu: the program's window without a name.
menu_window() {
  local w
  for w in $(xdotool search --onlyvisible --class Lumiset); do
    [ -z "$(xdotool getwindowname "$w")" ] && echo "$w" && return 0
  done
  return 1
}
# Clicks the menu's last line (About).
click_last_line() {
  local menu x y width height
  for _ in $(seq 30); do
    menu=$(menu_window) && break
    sleep 0.1
  done
  [ -n "$menu" ] || fail "no menu opened"
  # Not eval: the shell form sets WINDOW too.
  read -r x y width height <<<"$(xdotool getwindowgeometry --shell "$menu" |
    awk -F= '/^[XY]=|^WIDTH=|^HEIGHT=/ {printf "%s ", $2}')"
  xdotool mousemove --sync "$((x + width / 2))" "$((y + height - 12))" sleep 0.2 click 1
}
about_closes() {
  wait_dialogs 2 || fail "$1: no About box"
  screenshot root "$E2E_OUT/desktop-$wm-about-$1.png"
  press Return
  wait_dialogs 1 || fail "$1: the About box did not close"
  focused "$WINDOW" || fail "$1: the keyboard is on $(xdotool getwindowfocus), not on the dialog"
}

press alt+space
sleep 0.3
screenshot root "$E2E_OUT/desktop-$wm-menu.png"
press a
about_closes alt-space

click_at "$WINDOW" 12 10
click_last_line
about_closes icon

xdotool mousemove --sync --window "$WINDOW" 300 10 click 3
click_last_line
about_closes caption

# 3.
wait_registers 0=32
press F1
for _ in $(seq 30); do
  [ "$(xdotool getwindowfocus)" != "$WINDOW" ] && break
  sleep 0.1
done
help=$(xdotool getwindowfocus)
[ "$help" != "$WINDOW" ] || fail "F1 opened no help window"
press alt+F4
focused "$WINDOW" || fail "after the help the keyboard is on $(xdotool getwindowfocus)"
press End
wait_registers 0=63

# 4. The status window's caption band turns grey while the button list shows.
band() {
  screenshot "$STATUS" "$E2E_WORK/status.png"
  rgb_at "$E2E_WORK/status.png" 4 4
}
before=$(band)
xdotool keydown shift
shifted=
for _ in $(seq 20); do
  shifted=$(band)
  [ "$shifted" != "$before" ] && break
  sleep 0.1
done
screenshot "$STATUS" "$E2E_OUT/desktop-$wm-status-shift.png"
xdotool keyup shift
[ "$shifted" != "$before" ] || fail "holding Shift left the status window as it was ($before)"
[ "$shifted" = "128 128 128" ] || fail "the shifted band is $shifted, not grey"

# 5.
start=$(window_position)
xdotool mousemove --sync --window "$WINDOW" 300 10 mousedown 1 sleep 0.2 \
  mousemove_relative --sync 30 20 sleep 0.2 mousemove_relative --sync 30 20 sleep 0.2 mouseup 1
moved=
for _ in $(seq 30); do
  moved=$(window_position)
  [ "$moved" != "$start" ] && break
  sleep 0.1
done
[ "$moved" != "$start" ] || fail "the caption drag left the window at $start"

# 6.
caption() {
  screenshot "$WINDOW" "$E2E_WORK/caption.png"
  rgb_at "$E2E_WORK/caption.png" 300 10
}
if [ "$wm" = openbox ]; then
  active=$(caption)
  xmessage -name other -geometry +0+0 "another program" &
  other=$!
  inactive=
  for _ in $(seq 30); do
    inactive=$(caption)
    [ "$inactive" != "$active" ] && break
    sleep 0.1
  done
  screenshot root "$E2E_OUT/desktop-$wm-inactive.png"
  [ "$inactive" != "$active" ] || fail "the caption stayed $active while another program had the keyboard"
  kill "$other"
  wait "$other" 2>/dev/null
  focused "$WINDOW" || fail "the keyboard did not come back to the dialog from the other program"
  back=
  for _ in $(seq 30); do
    back=$(caption)
    [ "$back" = "$active" ] && break
    sleep 0.1
  done
  [ "$back" = "$active" ] || fail "the caption is $back, not active ($active), with the keyboard back"
fi

press Escape
wait_lumiset_end
echo "PASS ($wm)"
