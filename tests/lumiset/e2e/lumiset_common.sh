# shellcheck shell=bash
# Installing lumiset into a fresh platform root, starting it on the test's display, and reading
# what it did: the camera's registers (camctl), the registry (reg), pixels of its window.
# Needs E2E_LUMISET, E2E_SETUP, E2E_REG, E2E_CAMCTL, E2E_PROBE, E2E_OUT and E2E_ROOTS.
# shellcheck source=../../e2e/lib/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/helpers.sh"

mkdir -p "$E2E_OUT" "$E2E_ROOTS"
# shellcheck disable=SC2034 # used by the test bodies
readonly TITLE='^Vistrel$'
# shellcheck disable=SC2034
readonly PARAMETERS='HKLM\System\CurrentControlSet\Services\Tessvid\Parameters'
# shellcheck disable=SC2034
readonly SHARED_DLLS='HKLM\Software\Orvo Corporation\Shared Info\Shared DLLs'
# shellcheck disable=SC2034
readonly USER_KEY='HKCU\Software\Orvo Corporation\Vistrel'

# shellcheck disable=SC2317 # called by the trap
drop_root() {
  local status=$?
  if [ "$status" = 0 ]; then
    rm -rf "$VISTREL_ROOT"
  else
    echo "root kept: $VISTREL_ROOT" >&2
  fi
}

# A fresh platform root under the build tree (kept when the test fails, for a look), with the
# program installed. The camera's control socket lives in it, so the path must stay short.
install_root() {
  VISTREL_ROOT=$(mktemp -d "$E2E_ROOTS/root-XXXXXX")
  export VISTREL_ROOT
  trap drop_root EXIT
  "$E2E_SETUP" >/dev/null || fail "setup did not install into $VISTREL_ROOT"
}

# The places of the dialog's parts for the language of LANG (see layout_probe.cpp), computed
# headless on a scratch root.
load_layout() {
  LAYOUT=$E2E_WORK/layout-${1:-C}
  env VISTREL_DISPLAY=headless VISTREL_ROOT="$(fresh_root)" LANG="${1:-C}" "$E2E_PROBE" \
    >"$LAYOUT" || fail "the layout probe failed"
}

# place <kind> <id...>: "l t r b" of a part from the layout.
place() {
  local found
  found=$(grep -E "^$* " "$LAYOUT" | head -n 1 | awk '{print $(NF-3), $(NF-2), $(NF-1), $NF}')
  [ -n "$found" ] || fail "no '$*' in the layout"
  echo "$found"
}

# inside <n> <kind> <id...>: a part's place shrunk by n pixels on each side.
inside() {
  local n=$1 l t r b
  shift
  read -r l t r b <<<"$(place "$@")"
  echo "$((l + n)) $((t + n)) $((r - n)) $((b - n))"
}

# centre <kind> <id...>: "x y" in the middle of a part.
centre() {
  local l t r b
  read -r l t r b <<<"$(place "$@")"
  echo "$(((l + r) / 2)) $(((t + b) / 2))"
}

click_part() {
  local x y
  read -r x y <<<"$(centre "$@")"
  click_at "$WINDOW" "$x" "$y"
}

# start_lumiset [VAR=value...]: starts the program in the background and waits for its window;
# LUMISET_PID and WINDOW are set. The pointer is parked first, so that no hover changes pixels.
# shellcheck disable=SC2120 # the settings are optional
start_lumiset() {
  LUMISET_LOG=$(mktemp "$E2E_WORK/lumiset-XXXXXX.log")
  xdotool mousemove --sync 0 0
  env LANG=C "$@" "$E2E_LUMISET" >"$LUMISET_LOG" 2>&1 &
  LUMISET_PID=$!
  WINDOW=$(find_window "$TITLE")
  [ -n "$WINDOW" ] || fail "no window titled Vistrel: $(cat "$LUMISET_LOG")"
}

# Waits up to fifteen seconds for the program to end (OK and Cancel write eight values with
# retries first); fails when it does not, or ends with a failure status.
wait_lumiset_end() {
  for _ in $(seq 150); do
    if ! kill -0 "$LUMISET_PID" 2>/dev/null; then
      wait "$LUMISET_PID" || fail "lumiset exited with $?: $(cat "$LUMISET_LOG")"
      return 0
    fi
    sleep 0.1
  done
  fail "lumiset is still running"
}

# The window's top left on the screen, "x,y".
window_position() {
  xdotool getwindowgeometry "$WINDOW" | sed -n 's/^ *Position: \([0-9-]*,[0-9-]*\).*/\1/p'
}

# wait_registers <n>=<value>...: polls the running camera (one status request for all) for up
# to five seconds until each register n holds its value.
wait_registers() {
  local line pair value missing=
  for _ in $(seq 50); do
    line=$("$E2E_CAMCTL" status) || fail "camctl status failed"
    missing=
    for pair in "$@"; do
      value=$(grep -oE " ${pair%=*}=0x[0-9a-f]+" <<<"$line" | cut -d= -f2)
      [ -n "$value" ] && [ $((value)) = "${pair#*=}" ] || missing+=" $pair (now ${value:-none})"
    done
    [ -z "$missing" ] && return 0
    sleep 0.1
  done
  fail "camera registers not as expected:$missing"
}

# reg_dword <key> <name>: a REG_DWORD as a decimal number, empty when missing.
reg_dword() {
  local value
  value=$("$E2E_REG" query "$1" /v "$2" 2>/dev/null | awk -v n="$2" '$1 == n {print $3}')
  [ -n "$value" ] && echo $((value))
}

# crop <png> <l t r b> <out>
crop() {
  local l t r b
  read -r l t r b <<<"$2"
  convert "$1" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$3"
}

# The red, green and blue of one pixel as "r g b" (0 to 255).
rgb_at() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# The mean brightness (0 to 255) of a region "l t r b" of a picture.
mean_level() {
  local l t r b
  read -r l t r b <<<"$2"
  convert "$1" -crop "$((r - l))x$((b - t))+$l+$t" +repage -colorspace Gray \
    -format '%[fx:int(255*mean+0.5)]' info:
}

# Screenshots the window until the panel (the tab control and the buttons under it, right of
# the moving picture, which reaches into the panel in the English layout) looks the same in two
# pictures running: drawing after a click may still be on its way. Fails after three seconds.
settled_screenshot() {
  local out=$1 l t r b video panel previous=$E2E_WORK/settled-previous.png
  local current=$E2E_WORK/settled-current.png
  read -r l t _ _ <<<"$(place control 1022)"
  read -r _ _ r b <<<"$(place control 1063)"
  read -r _ _ video _ <<<"$(place video)"
  [ "$video" -gt "$l" ] && l=$video
  panel="$l $t $r $b"
  rm -f "$previous"
  for _ in $(seq 30); do
    screenshot "$WINDOW" "$out"
    crop "$out" "$panel" "$current"
    if [ -f "$previous" ] && [ "$(different_pixels "$previous" "$current")" = 0 ]; then
      return 0
    fi
    mv "$current" "$previous"
    sleep 0.1
  done
  fail "the panel kept changing; last picture $out"
}

# stable_screenshot <window> <out>: for a window without the moving picture: screenshots until
# two running are the same and show more than a background (it paints after it is mapped).
# Fails after three seconds.
stable_screenshot() {
  local window=$1 out=$2 previous=$E2E_WORK/stable-previous.png
  rm -f "$previous"
  for _ in $(seq 30); do
    screenshot "$window" "$out"
    if [ -f "$previous" ] && [ "$(different_pixels "$previous" "$out")" = 0 ] &&
      [ "$(identify -format '%k' "$out")" -gt 4 ]; then
      return 0
    fi
    cp "$out" "$previous"
    sleep 0.1
  done
  fail "the window kept changing; last picture $out"
}
