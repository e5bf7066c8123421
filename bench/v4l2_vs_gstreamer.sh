#!/bin/bash
# The whole program on a real camera against a GStreamer pipeline doing the same work, on one
# private Xvfb: lumiset shows the V4L2 double's 1280 x 720 MJPEG stream at 30 frames a second;
# gst-launch decodes the same JPEG frames, scales, adjusts, mirrors and shows them. Three rounds
# each, alternating, of the given seconds (10 by default); each reports the share of one core of
# the client and of the X server.
#   bench/v4l2_vs_gstreamer.sh <build dir> [seconds]
# Build a Release tree first, with the tests' double:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/rel --target lumiset setup Tessvid Turnix v4l2double double_frames
# Needs gstreamer1.0-tools, gstreamer1.0-plugins-base, -good and gstreamer1.0-x.
set -u

if [ "${1:-}" != --body ]; then
  build=$(cd "${1:?usage: v4l2_vs_gstreamer.sh <build dir> [seconds]}" && pwd)
  command -v gst-launch-1.0 >/dev/null || {
    echo "v4l2_vs_gstreamer.sh: gst-launch-1.0 is missing; apt-get install gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-x" >&2
    exit 1
  }
  exec "$(dirname "$0")/../tests/e2e/lib/xvfb-run.sh" "$0" --body "$build" "${2:-10}"
fi
build=$2
seconds=$3
hz=$(getconf CLK_TCK)

VISTREL_ROOT=$(mktemp -d "$E2E_WORK/root-XXXXXX")
export VISTREL_ROOT
export VISTREL_V4L2_DOUBLE=$build/lib/libv4l2double.so
export VISTREL_V4L2_DOUBLE_DIR=$VISTREL_ROOT/v4l2
mkdir -p "$VISTREL_V4L2_DOUBLE_DIR/dev" "$E2E_WORK/frames"
cat >"$VISTREL_V4L2_DOUBLE_DIR/incoming" <<PROFILE
card: HD Webcam    driver: uvcvideo    bus: usb-0000:00:14.0-3
control brightness 0x00980900 int min=0 max=255 step=1 default=128
format MJPG 1280x720 30
PROFILE
mv "$VISTREL_V4L2_DOUBLE_DIR/incoming" "$VISTREL_V4L2_DOUBLE_DIR/dev/video0"
"$build/bin/setup" >/dev/null || {
  echo "v4l2_vs_gstreamer.sh: setup failed in $build; build the targets named above" >&2
  exit 1
}
"$build/bin/double_frames" "$VISTREL_V4L2_DOUBLE_DIR/dev/video0" 8 "$E2E_WORK/frames" || exit 1

# The harness started the newest Xvfb for this run.
xvfb=$(pgrep -n -x Xvfb) || {
  echo "v4l2_vs_gstreamer.sh: cannot find the Xvfb of $DISPLAY" >&2
  exit 1
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
share() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * t / hz / s}'; }
rss() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$1/status"; }

# measure <name> <command...>: starts it, lets three seconds of start-up pass, then measures.
measure() {
  local name=$1 pid client server c0 s0
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  kill -0 "$pid" 2>/dev/null || {
    echo "v4l2_vs_gstreamer.sh: $name ended during start-up" >&2
    exit 1
  }
  c0=$(ticks "$pid")
  s0=$(ticks "$xvfb")
  sleep "$seconds"
  client=$(($(ticks "$pid") - c0))
  server=$(($(ticks "$xvfb") - s0))
  echo "$name: client $(share "$client") %, X server $(share "$server") % of one core, RSS $(rss "$pid") MiB"
  kill "$pid"
  wait "$pid" 2>/dev/null
}

for round in 1 2 3; do
  echo "round $round"
  measure lumiset env LANG=C "$build/bin/lumiset"
  measure gstreamer gst-launch-1.0 multifilesrc location="$E2E_WORK/frames/frame-%02d.jpg" loop=true \
    caps="image/jpeg,framerate=30/1" ! jpegdec ! videoscale ! video/x-raw,width=320,height=240 \
    ! videobalance brightness=0.1 ! videoflip method=horizontal-flip ! videoconvert ! ximagesink
done
