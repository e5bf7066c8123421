#!/bin/bash
# lumiset as an assistive tool sees it: a private session bus with the desktop's accessibility
# bus (at-spi-bus-launcher), read and driven over AT-SPI with pyatspi:
#  1. the tree holds the dialog with its sliders, buttons, radio buttons and page tabs, with their
#     roles and names, in English and in Japanese;
#  2. setting Brightness through the Value interface moves the slider, writes the camera's
#     register and changes the picture; pressing Default through the Action interface gives the
#     camera its factory values back;
#  3. Tab moves the focus in tab order, and each move is heard as a focus event;
#  4. the About box, opened from the system menu by the keyboard, is heard as it opens with its
#     text readable then;
#  5. the thumb wheel's status window is a list of its lines, the current one selected, and the
#     wheel's global keys move the selection, heard as it moves;
#  6. a message box (a still that cannot be saved) is an alert whose text is read as it opens.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"
# shellcheck source=picture_checks.sh
source "$(dirname "$0")/picture_checks.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "SKIP: at-spi2-core and python3-pyatspi are not installed (scripts/test installs them)"; exit 77; }
probe() {
  /usr/bin/python3 "$(dirname "$0")/a11y_probe.py" "$@"
}

install_root
load_layout C

# The session bus, and the accessibility bus announced on it as a desktop announces it.
bus_pid=
launcher_pid=
stop_buses() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  drop_root
}
trap stop_buses EXIT
dbus-daemon --session --nofork --print-address=3 3>"$E2E_WORK/bus-address" &
bus_pid=$!
for _ in $(seq 50); do
  [ -s "$E2E_WORK/bus-address" ] && break
  sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_WORK/bus-address")
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "the private session bus did not start"
export DBUS_SESSION_BUS_ADDRESS
"$launcher" --launch-immediately >"$E2E_WORK/launcher.log" 2>&1 &
launcher_pid=$!
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
  sleep 0.1
done

# expect_lines <file> <line>...: each line is in the file.
expect_lines() {
  local file=$1 line
  shift
  for line in "$@"; do
    grep -qF -- "$line" "$file" || fail "no '$line' in $(basename "$file"):
$(cat "$file")"
  done
}

# 1. The tree, English. The pictures folder lies under a file, so that a still cannot be saved.
home=$E2E_WORK/home
mkdir -p "$home/.config"
: >"$home/file"
# shellcheck disable=SC2016 # the program expands $HOME as the desktop's file asks
echo 'XDG_PICTURES_DIR="$HOME/file/Pictures"' >"$home/.config/user-dirs.dirs"
start_lumiset HOME="$home" XDG_CONFIG_HOME=
wait_registers 0=32
probe tree >"$E2E_OUT/accessible-tree-en.txt" || fail "the tree could not be read"
cat "$E2E_OUT/accessible-tree-en.txt"
expect_lines "$E2E_OUT/accessible-tree-en.txt" \
  "  dialog 'Vistrel'" \
  "slider 'Brightness' value=32 [0..63]" \
  "slider 'Contrast' value=32" \
  "slider 'Sharpness'" \
  "push button 'OK' action=press" \
  "push button 'Default' action=press" \
  "push button 'Help' action=press" \
  "page tab list 'Settings pages' (focusable sensitive showing)" \
  "page tab 'Image' action=select (sensitive showing selected)" \
  "text 'Brightness' text='32' (sensitive showing)" \
  "list 'Turnix'" \
  "list item 'Brightness' (sensitive showing selected)" \
  "list item 'Contrast' (sensitive showing)" \
  "image '' description='Live camera picture'"

# 2. Brightness by its Value interface: the thumb, the camera and the picture follow.
hold_scene
screenshot "$WINDOW" "$E2E_WORK/at-32.png"
probe set slider Brightness 50 || fail "setting Brightness failed"
wait_registers 0=50
settled_screenshot "$E2E_WORK/at-50.png"
[ "$(ramp_rgb "$E2E_WORK/at-32.png" mirrored)" != "$(ramp_rgb "$E2E_WORK/at-50.png" mirrored)" ] ||
  fail "the picture did not change with Brightness"
probe tree >"$E2E_WORK/tree-50.txt" || fail "the tree could not be read"
expect_lines "$E2E_WORK/tree-50.txt" "slider 'Brightness' value=50"
probe set slider Contrast 40 || fail "setting Contrast failed"
wait_registers 0=50 1=40
probe do "push button" Default || fail "pressing Default failed"
wait_registers 0=32 1=32 2=32 3=32 4=24
probe tree >"$E2E_WORK/tree-default.txt" || fail "the tree could not be read"
expect_lines "$E2E_WORK/tree-default.txt" "slider 'Brightness' value=32" "slider 'Contrast' value=32"

# A page tab chosen through its action shows its page.
probe do "page tab" Mode || fail "selecting Mode failed"
for _ in $(seq 50); do
  probe tree >"$E2E_WORK/mode-tree.txt"
  grep -qF "radio button 'Frame'" "$E2E_WORK/mode-tree.txt" && break
  sleep 0.1
done
expect_lines "$E2E_WORK/mode-tree.txt" "page tab 'Mode' action=select (sensitive showing selected)" \
  "radio button 'Field' action=click (focusable sensitive showing)"
grep -qE "radio button 'Frame' action=click .*checked" "$E2E_WORK/mode-tree.txt" ||
  fail "Frame is not checked on the Mode page"
probe do "page tab" Image || fail "selecting Image failed"

# 3. Tab from the first slider, heard as focus events in tab order.
probe focus "Tab Tab Tab Tab Tab" 5 >"$E2E_WORK/focus.txt" || fail "no focus events"
cat "$E2E_WORK/focus.txt"
diff <(printf '%s\n' "slider 'Contrast'" "slider 'Hue'" "slider 'Color'" "slider 'Sharpness'" \
  "push button 'OK'") "$E2E_WORK/focus.txt" || fail "the focus did not follow the tab order"

# 4. The About box: Alt+Space opens the system menu, A its About line.
probe opens "alt+space a" Vistrel "Version" >"$E2E_OUT/accessible-about-en.txt" ||
  fail "the About box was not heard opening"
cat "$E2E_OUT/accessible-about-en.txt"
expect_lines "$E2E_OUT/accessible-about-en.txt" \
  "dialog 'Vistrel' description='Vistrel Version 1.20\\nCopyright (C) Orvo Corporation'" \
  "  label 'Vistrel Version 1.20'" "  label 'Copyright (C) Orvo Corporation'" \
  "  push button 'OK' action=press (focusable focused sensitive showing)"
press Return

# 5. The wheel turned by its global keys: the status window's selection follows.
probe selects "ctrl+alt+Next ctrl+alt+Next" 2 >"$E2E_OUT/accessible-wheel.txt" ||
  fail "no selection events from the status window"
cat "$E2E_OUT/accessible-wheel.txt"
grep -qE "^active-descendant-changed list item '.*' \(selected\)$" "$E2E_OUT/accessible-wheel.txt" ||
  fail "the status window's current line was not heard moving"

# 6. The shutter's still cannot be kept: the message box is heard as an alert with its text.
probe opens "run:$E2E_CAMCTL shutter 5 >/dev/null" "*" "could not be saved" \
  >"$E2E_OUT/accessible-alert-en.txt" || fail "the message box was not heard opening"
cat "$E2E_OUT/accessible-alert-en.txt"
grep -q "^alert '.*' description='The picture could not be saved in .*file/Pictures" \
  "$E2E_OUT/accessible-alert-en.txt" || fail "the message box is not an alert that says why"
expect_lines "$E2E_OUT/accessible-alert-en.txt" "  label 'The picture could not be saved in " \
  "  push button 'OK' action=press (focusable focused sensitive showing)"
press Return
"$E2E_CAMCTL" shutter 0 >/dev/null || fail "camctl shutter 0 failed"

press Escape
wait_lumiset_end

# 1. The tree, Japanese.
start_lumiset LANG=ja_JP.UTF-8
probe tree >"$E2E_OUT/accessible-tree-ja.txt" || fail "the Japanese tree could not be read"
cat "$E2E_OUT/accessible-tree-ja.txt"
expect_lines "$E2E_OUT/accessible-tree-ja.txt" \
  "slider '明るさ' value=32" "slider 'コントラスト'" "push button '標準に戻す' action=press" \
  "push button 'ヘルプ' action=press" "page tab list '設定ページ'" "list item '明るさ'"
probe opens "alt+space a" "Vistrel のﾊﾞｰｼﾞｮﾝ情報" "Version" >"$E2E_OUT/accessible-about-ja.txt" ||
  fail "the Japanese About box was not heard opening"
cat "$E2E_OUT/accessible-about-ja.txt"
expect_lines "$E2E_OUT/accessible-about-ja.txt" \
  "dialog 'Vistrel のﾊﾞｰｼﾞｮﾝ情報' description='Vistrel Version 1.20\\nCopyright (C) Orvo Corporation'"
press Return
press Escape
wait_lumiset_end
