#!/bin/bash
# Runs one e2e test body on a private Xvfb: picks a free display, exports DISPLAY, runs the body
# in its own process group and, however the body ends (failure, signal, time-out), stops the
# body's processes and the server. Exit 77 (a CTest skip) when the X tools are missing.
#   xvfb-run.sh <body> [arguments...]
set -u

for tool in Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/test installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vistrel-e2e-XXXXXX")
xvfb_pid=
body_pid=

# shellcheck disable=SC2317 # called by the trap
stop() {
  if [ -n "$body_pid" ]; then
    kill -TERM -- "-$body_pid" 2>/dev/null
    sleep 0.2
    kill -KILL -- "-$body_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server writes its display number to the descriptor once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  if grep -q '[0-9]' "$work/display" 2>/dev/null; then
    break
  fi
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
number=$(tr -dc '0-9' <"$work/display")
if [ -z "$number" ]; then
  echo "Xvfb gave no display number" >&2
  exit 1
fi
export DISPLAY=":$number"
export E2E_WORK="$work"
unset VISTREL_DISPLAY

setsid "$@" &
body_pid=$!
wait "$body_pid"
status=$?
exit "$status"
