# shellcheck shell=bash
# Helpers for e2e test bodies, sourced after xvfb-run.sh has set DISPLAY and E2E_WORK.
# Needs E2E_DEMO (the demo program) and E2E_OUT (where screenshots are kept).
set -u

fail() {
  echo "FAIL: $*" >&2
  echo "X windows now:" >&2
  xwininfo -root -children 2>&1 | grep -E '^ +0x' >&2
  exit 1
}

# A fresh platform root for one run of a program.
fresh_root() {
  mktemp -d "$E2E_WORK/root-XXXXXX"
}

# Waits up to ten seconds for a line matching the pattern in the file; prints the last match.
wait_line() {
  local file=$1 pattern=$2
  for _ in $(seq 100); do
    if grep -qE "$pattern" "$file" 2>/dev/null; then
      grep -E "$pattern" "$file" | tail -n 1
      return 0
    fi
    sleep 0.1
  done
  echo "no line matching '$pattern' in $file:" >&2
  cat "$file" >&2 2>/dev/null
  return 1
}

# The X window id of the first window whose title matches.
find_window() {
  timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# Clicks at a point relative to the window's top left.
click_at() {
  local window=$1 x=$2 y=$3
  xdotool mousemove --sync --window "$window" "$x" "$y" click 1
}

# What the X server shows of the window, as a PNG.
screenshot() {
  import -window "$1" "$2"
}

# One pixel of an image as "srgb(r,g,b)".
pixel() {
  convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# How many pixels differ between two images of the same size (alpha ignored).
different_pixels() {
  compare -metric AE -alpha off "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Takes screenshots of the window until one matches the reference (drawing may still be on its
# way to the server); answers the last difference.
screenshot_matching() {
  local window=$1 reference=$2 out=$3 difference=
  for _ in $(seq 30); do
    screenshot "$window" "$out"
    difference=$(different_pixels "$reference" "$out")
    if [ "$difference" = "0" ]; then
      echo 0
      return 0
    fi
    sleep 0.2
  done
  echo "$difference"
  return 1
}

# Types keys into the focused window (XTEST, as a keyboard would). Not `key --window`: xdotool
# would touch the window after a key that closed it, die of BadWindow before releasing the
# key, and the server's auto-repeat would then type it into the next program.
press() {
  xdotool key --delay 50 "$@"
}

# The platform's own pictures of a program's windows: the program runs with
# VISTREL_SCREENSHOT_DIR=<dir>, and SIGUSR1 makes it save every visible top-level window there
# as <title>-<handle>.png. Waits until a picture newer than the request is in place.
platform_screenshots() {
  local pid=$1 dir=$2 marker
  marker=$(mktemp "$E2E_WORK/request-XXXXXX")
  kill -USR1 "$pid" || return 1
  for _ in $(seq 100); do
    if [ -n "$(find "$dir" -name '*.png' -newer "$marker" 2>/dev/null)" ]; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}
