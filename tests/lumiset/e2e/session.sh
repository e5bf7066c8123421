#!/bin/bash
# lumiset on a private desktop session bus (tools/session/vistrel-session: logind and the screen
# saver as python3-dbusmock answers them):
#  1. the keep-awake request holds logind's sleep block and the screen saver's inhibit, and the
#     sleep delay lock is taken;
#  2. a suspend stops the picture and only then lets the delay lock go; the resume moves it again
#     and takes the lock back;
#  3. SIGTERM after a move ends the program with status 0, every lock given back; the next start
#     opens where the window was;
#  4. without a bus the program says so in one line and runs; when its X display goes away it
#     says so, saves its place and ends with status 0.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"
# shellcheck source=picture_checks.sh
source "$(dirname "$0")/picture_checks.sh"

install_root
load_layout C
export VISTREL_SESSION_DIR=$E2E_WORK/bus
eval "$("$E2E_SESSION" start)" || fail "the private session bus did not start"
trap '"$E2E_SESSION" stop; drop_root' EXIT

# wait_locks <pattern> <present|absent>: polls logind's locks for up to five seconds.
wait_locks() {
  local locks
  for _ in $(seq 50); do
    locks=$("$E2E_SESSION" inhibitors)
    if grep -qE "$1" <<<"$locks"; then
      [ "$2" = present ] && return 0
    else
      [ "$2" = absent ] && return 0
    fi
    sleep 0.1
  done
  fail "logind's locks: expected $1 $2, have $locks"
}

# 1. Start: the locks the running program holds. The x11 channel tells when the program has
# taken a move of its window from the server.
start_lumiset VISTREL_DEBUG=x11
wait_registers 0=32
wait_locks "'sleep', 'lumiset', '[^']*', 'block'" present
wait_locks "'sleep', 'lumiset', '[^']*', 'delay'" present
[ "$("$E2E_SESSION" calls)" = Inhibit ] || fail "the screen saver was not inhibited: $("$E2E_SESSION" calls)"
screenshot "$WINDOW" "$E2E_OUT/session-start.png"
expect_scene_moving "$E2E_OUT/session-start.png"

# 2. Suspend: the delay lock goes only after the picture is down, so once it has gone two
# screenshots apart are the same; resume moves the picture again.
"$E2E_SESSION" suspend
wait_locks "'delay'" absent
screenshot "$WINDOW" "$E2E_OUT/session-suspended.png"
sleep 0.5
screenshot "$WINDOW" "$E2E_WORK/suspended-later.png"
[ "$(different_pixels "$E2E_OUT/session-suspended.png" "$E2E_WORK/suspended-later.png")" = 0 ] ||
  fail "the picture still moves after the suspend"
"$E2E_SESSION" resume
wait_locks "'delay'" present
expect_scene_moving "$E2E_OUT/session-suspended.png"

# 3. Moved, then ended by SIGTERM as a session manager ends it at log-out.
xdotool windowmove --sync "$WINDOW" 300 200 || fail "xdotool could not move the window"
wait_line "$LUMISET_LOG" "moved window .* to 300,200" >/dev/null || fail "the program did not see the move"
kill -TERM "$LUMISET_PID"
wait_lumiset_end
wait_locks "'lumiset'" absent
[ "$("$E2E_SESSION" calls | tr '\n' ' ')" = "Inhibit UnInhibit " ] ||
  fail "the screen saver's calls: $("$E2E_SESSION" calls | tr '\n' ' ')"
start_lumiset
[ "$(window_position)" = "300,200" ] || fail "the restart opened at $(window_position), not 300,200"
kill -TERM "$LUMISET_PID"
wait_lumiset_end
"$E2E_SESSION" stop

# 4. No bus, and a display that goes away: a second X server of the test's own.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_WORK/second-display" \
  >"$E2E_WORK/second-xvfb.log" 2>&1 &
second_xvfb=$!
for _ in $(seq 100); do
  grep -q '[0-9]' "$E2E_WORK/second-display" 2>/dev/null && break
  sleep 0.1
done
second=:$(cat "$E2E_WORK/second-display")
log=$E2E_WORK/lost-display.log
env LANG=C DISPLAY="$second" VISTREL_DEBUG=x11 DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$E2E_LUMISET" >"$log" 2>&1 &
lost_pid=$!
timeout 10 env DISPLAY="$second" xdotool search --sync --onlyvisible --name "$TITLE" >/dev/null ||
  fail "no window on the second display: $(cat "$log")"
env DISPLAY="$second" xdotool search --onlyvisible --name "$TITLE" windowmove --sync 420 310
wait_line "$log" "moved window .* to 420,310" >/dev/null || fail "the program did not see the move"
kill -KILL "$second_xvfb"
for _ in $(seq 100); do
  kill -0 "$lost_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$lost_pid" 2>/dev/null && fail "lumiset still runs after its display went away"
wait "$lost_pid" || fail "lumiset ended with $? after its display went away: $(cat "$log")"
[ "$(grep -c 'no D-Bus here' "$log")" = 1 ] || fail "no one-line notice of the missing bus: $(cat "$log")"
grep -q 'the display went away' "$log" || fail "no line about the lost display: $(cat "$log")"
position="$(reg_dword "$USER_KEY" WindowPositionWithOverlay_Left),$(reg_dword "$USER_KEY" WindowPositionWithOverlay_Top)"
[ "$position" = "420,310" ] || fail "the place saved at the display's loss is $position, not 420,310"
