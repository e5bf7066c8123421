#!/bin/bash
# Start-up cost and resident memory of the real program lumiset, on a private Xvfb.
#   bench/lumiset_startup.sh <build dir> [runs]
# Build a Release tree first, for example:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
#   cmake --build build/rel --target lumiset setup Tessvid Turnix first_frame_watch
# Each run installs into a fresh platform root (a ready camera: its driver reports itself
# initialised at once) and lets first_frame_watch exec lumiset and poll the X server every 2 ms
# for its window and then for the first frame of the picture: the first of three points of the
# video to show neither the preview's blue background nor a grey or black. The time from the exec to
# that moment includes the program's own fixed pauses. Two seconds into the live picture the
# watch reads VmRSS and VmHWM of the process; Esc then ends the program. Prints one line per
# run and the medians.
set -u

if [ "${1:-}" != --body ]; then
  build=$(cd "${1:?usage: lumiset_startup.sh <build dir> [runs]}" && pwd)
  exec "$(dirname "$0")/../tests/e2e/lib/xvfb-run.sh" "$0" --body "$build" "${2:-5}"
fi
build=$2
runs=$3

# The video starts at (18, 37) inside the window in the English layout
# (tests/lumiset/e2e/layout_probe.cpp); these points lie well inside it.
points=(95 95 175 155 140 175)

frames=()
rss=()
for run in $(seq "$runs"); do
  export VISTREL_ROOT
  VISTREL_ROOT=$(mktemp -d "$E2E_WORK/root-XXXXXX")
  "$build/bin/setup" >/dev/null || exit 1
  line=$(LANG=C "$build/bin/first_frame_watch" Vistrel "${points[@]}" "$build/bin/lumiset") ||
    exit 1
  read -r _ window _ frame _ current _ peak _ pid <<<"$line"
  xdotool key Escape
  while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  echo "run $run: window after $window ms, first frame after $frame ms;" \
    "VmRSS $((current / 1024)) MiB, VmHWM $((peak / 1024)) MiB"
  frames+=("$frame")
  rss+=("$current")
  rm -rf "$VISTREL_ROOT"
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
echo "median of $runs: first frame after $(median "${frames[@]}") ms," \
  "VmRSS $(($(median "${rss[@]}") / 1024)) MiB"
