#!/bin/bash
# The whole program against GStreamer showing the same kind of picture on one private Xvfb:
# lumiset with its simulated camera (320 x 240 at 30 frames a second, mirrored in the NT layout)
# and gst-launch turning a live 320 x 240 YUY2 test source at 30 frames a second through
# videobalance, a horizontal flip and videoconvert into ximagesink, once with its default
# (colour bars) source and once with its cheapest, a black one. Three rounds, alternating, of
# the given seconds each (15 by default). Each run reports exec -> window (and, where the
# picture has colour, exec -> first frame), then the share of one core of the client and of the
# X server over the seconds (the client held on the last core, the same one in every run), and
# the client's resident memory at the end. Lumiset's runs also print its start-up timeline (its
# "timeline" debug marks) with the first frame split into the camera's power-up and the
# program's part.
#   bench/lumiset_vs_gstreamer.sh <build dir> [seconds]
# Build a Release tree first:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
#   cmake --build build/rel --target lumiset setup Tessvid Turnix first_frame_watch
# Needs gstreamer1.0-tools, gstreamer1.0-plugins-base, -good and gstreamer1.0-x (ximagesink);
# scripts/lib/common.sh lists them.
set -u

if [ "${1:-}" != --body ]; then
  build=$(cd "${1:?usage: lumiset_vs_gstreamer.sh <build dir> [seconds]}" && pwd)
  command -v gst-launch-1.0 >/dev/null || {
    echo "lumiset_vs_gstreamer.sh: gst-launch-1.0 is missing; apt-get install gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-x" >&2
    exit 1
  }
  [ -x "$build/bin/first_frame_watch" ] || {
    echo "lumiset_vs_gstreamer.sh: $build/bin/first_frame_watch is missing; build the targets named above" >&2
    exit 1
  }
  exec "$(dirname "$0")/../tests/e2e/lib/xvfb-run.sh" "$0" --body "$build" "${2:-15}"
fi
build=$2
seconds=$3
launch=$(command -v gst-launch-1.0)

VISTREL_ROOT=$(mktemp -d "$E2E_WORK/root-XXXXXX")
export VISTREL_ROOT
"$build/bin/setup" >/dev/null || {
  echo "lumiset_vs_gstreamer.sh: setup failed in $build; build the targets named above" >&2
  exit 1
}

# The harness started the newest Xvfb for this run.
xvfb=$(pgrep -n -x Xvfb) || {
  echo "lumiset_vs_gstreamer.sh: cannot find the Xvfb of $DISPLAY" >&2
  exit 1
}
# Nanoseconds on a CPU of all the process's threads, from the scheduler: a finer count than the
# clock ticks of /proc/<pid>/stat.
cputime() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }
share() { awk -v t="$1" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / 1e9 / s}'; }
rss() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# The video starts at (18, 37) inside lumiset's window in the English layout
# (tests/lumiset/e2e/layout_probe.cpp); these points lie well inside it.
lumiset_points=(95 95 175 155 140 175)
# Inside the colour bars of gstreamer's default source.
bars_points=(20 20 100 20 180 20)
window_only=(-1 0 0 0 0 0)

# measure <name> <title> <x1> <y1> ... <y3> <command...>: started by the watch, which tells when
# the window and the first frame came; after that the start-up's two seconds, then the seconds.
measure() {
  local name=$1 title=$2 line pid window frame client server c0 s0
  shift 2
  local points=("$1" "$2" "$3" "$4" "$5" "$6")
  shift 6
  line=$("$build/bin/first_frame_watch" "$title" "${points[@]}" "$@") || {
    echo "lumiset_vs_gstreamer.sh: $name showed no window; run it by hand to see why" >&2
    exit 1
  }
  read -r _ window _ frame _ _ _ _ _ pid <<<"$line"
  kill -0 "$pid" 2>/dev/null || {
    echo "lumiset_vs_gstreamer.sh: $name ended during start-up" >&2
    exit 1
  }
  # Every run's steady state on the same core: the cores of a shared machine differ in speed
  # from minute to minute, and a run on the faster one would win on that alone.
  taskset -a -pc "$cpu" "$pid" >/dev/null
  c0=$(cputime "$pid")
  s0=$(cputime "$xvfb")
  sleep "$seconds"
  client=$(($(cputime "$pid") - c0))
  server=$(($(cputime "$xvfb") - s0))
  local first=""
  [ "$frame" -ge 0 ] && first=", first frame $frame ms"
  echo "$name: exec -> window $window ms$first; client $(share "$client") %," \
    "X server $(share "$server") % of one core; RSS $(rss "$pid") MiB"
  if [ "$name" = lumiset ]; then sed 's/^/    /' "$timeline"; fi
  kill "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
}

# The pipeline's words, with the source's extra properties.
gst() {
  echo videotestsrc is-live=true "$@" \
    ! video/x-raw,format=YUY2,width=320,height=240,framerate=30/1 ! videobalance \
    ! videoflip method=horizontal-flip ! videoconvert ! ximagesink
}

timeline=$E2E_WORK/timeline.txt
cpu=$(($(nproc) - 1))
for round in 1 2 3; do
  echo "round $round"
  # Set here rather than through env(1), whose own exec would count against lumiset; gstreamer
  # reads neither.
  LANG=C VISTREL_DEBUG=timeline FIRST_FRAME_TIMELINE=$timeline measure lumiset Vistrel "${lumiset_points[@]}" "$build/bin/lumiset"
  # shellcheck disable=SC2046 # the pipeline's words
  measure "gstreamer (bars)" - "${bars_points[@]}" "$launch" $(gst)
  # shellcheck disable=SC2046
  measure "gstreamer (black)" - "${window_only[@]}" "$launch" $(gst pattern=black)
done
