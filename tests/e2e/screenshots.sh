#!/bin/bash
# The demo dialog in English and in Japanese on the X server: its X window carries the title
# in each language, the preview shows its WM_CTLCOLORSTATIC brush, the platform's own picture
# (SIGUSR1) equals the X server's, and the screenshots are kept in the build tree for people to
# look at.
source "$(dirname "$0")/demo_common.sh"

mkdir -p "$E2E_OUT"
xdotool mousemove --sync 0 0
for case in "en en_US.UTF-8 ^Demo dialog$" "ja ja_JP.UTF-8 ^デモ ダイアログ$"; do
  read -r name lang title <<<"$case"
  log=$E2E_WORK/$name.log
  own=$E2E_OUT/platform-$name
  rm -rf "$own"
  mkdir -p "$own"
  start_demo "$log" LANG="$lang" VISTREL_SCREENSHOT_DIR="$own"
  window=$(find_window "$title")
  [ -n "$window" ] || fail "no X window titled '$title' ($lang): $(cat "$log" "$log.out")"
  png=$E2E_OUT/demo-$name.png
  platform_screenshots "$DEMO_PID" "$own" || fail "SIGUSR1 saved no picture of the $lang dialog"
  saved=$(find "$own" -name '*.png' | head -n 1)
  difference=$(screenshot_matching "$window" "$saved" "$png") ||
    fail "the X screenshot of the $lang dialog differs from $saved in $difference pixels"
  read -r left top right bottom <<<"$(part "$log" preview 1010)"
  colour=$(pixel "$png" $(((left + right) / 2)) $(((top + bottom) / 2)))
  echo "$lang: $png, preview centre $colour"
  case "$colour" in
  "srgb(32,96,160)" | "rgb(32,96,160)" | "#2060A0"*) ;;
  *) fail "the preview of the $lang dialog shows $colour, not its brush #2060A0" ;;
  esac
  press Escape
  wait_demo "$log"
done
