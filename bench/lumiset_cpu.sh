#!/bin/bash
# The share of one core that the real program lumiset takes while it shows the live picture on a
# private Xvfb: everything it does, the camera's streams, the drawing and the X traffic.
#   bench/lumiset_cpu.sh <build dir> [seconds]
# Build a Release tree first, for example:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
#   cmake --build build/rel --target lumiset setup Tessvid Turnix
# Installs into a fresh platform root, starts the program, lets three seconds of start-up pass,
# then reads the process's user and system time over the given seconds (10 by default).
set -u

if [ "${1:-}" != --body ]; then
  build=$(cd "${1:?usage: lumiset_cpu.sh <build dir> [seconds]}" && pwd)
  exec "$(dirname "$0")/../tests/e2e/lib/xvfb-run.sh" "$0" --body "$build" "${2:-10}"
fi
build=$2
seconds=$3

VISTREL_ROOT=$(mktemp -d "$E2E_WORK/root-XXXXXX")
export VISTREL_ROOT
"$build/bin/setup" >/dev/null || {
  echo "lumiset_cpu.sh: setup failed in $build; build the targets named above" >&2
  exit 1
}
LANG=C "$build/bin/lumiset" >/dev/null 2>&1 &
pid=$!
sleep 3

# utime and stime, fields 14 and 15 of /proc/<pid>/stat, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
kill -0 "$pid" 2>/dev/null || {
  echo "lumiset_cpu.sh: lumiset ended during start-up" >&2
  exit 1
}
before=$(ticks)
sleep "$seconds"
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null
used=$((after - before))
hz=$(getconf CLK_TCK)
share=$(awk -v t="$used" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * t / hz / s}')
echo "lumiset over $seconds s: $used ticks at $hz/s, $share % of one core"
