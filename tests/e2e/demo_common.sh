# shellcheck shell=bash
# Starting the demo dialog on the test's display and reading its report.
# shellcheck source=lib/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/helpers.sh"

# start_demo <log> [VAR=value...]: runs the demo in the background with its own root and waits
# until it reports itself ready; DEMO_PID is its process.
start_demo() {
  local log=$1
  shift
  env VISTREL_ROOT="$(fresh_root)" VISTREL_DEMO_LOG="$log" "$@" "$E2E_DEMO" \
    >"$log.out" 2>&1 &
  DEMO_PID=$!
  wait_line "$log" '^ready' >/dev/null || fail "the demo did not become ready: $(cat "$log.out")"
}

# part <log> <name> <id>: "left top right bottom" of a reported part.
part() {
  grep -E "^$2 $3 " "$1" | tail -n 1 | cut -d' ' -f3-
}

# Waits for the demo to end; fails when it does not within ten seconds or ends badly.
wait_demo() {
  for _ in $(seq 100); do
    if ! kill -0 "$DEMO_PID" 2>/dev/null; then
      wait "$DEMO_PID" || fail "the demo exited with $?: $(cat "$1.out")"
      return 0
    fi
    sleep 0.1
  done
  fail "the demo is still running"
}
