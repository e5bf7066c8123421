#!/bin/bash
# lumiset on a real camera, the V4L2 double (E2E_PROFILES has its profiles; its cameras are
# files in $VISTREL_V4L2_DOUBLE_DIR/dev):
#  1. the notebook's camera: its picture arrives, mirrored as a webcam's preview is; dragging
#     brightness from 32 to 50 moves the camera's brightness control by the mapped amount
#     (-64..0..64: 0 + 64 * 18 / 31 = 37) and brightens the picture; OK keeps 50;
#  2. a restart gives the camera, which forgot everything, the kept value again;
#  3. unplugging it in mid-stream leaves no picture; plugging it back in brings the picture back;
#  4. the minimal camera has no hue control: the hue slider still changes the picture.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"

install_root
load_layout C
VISTREL_V4L2_DOUBLE_DIR=$VISTREL_ROOT/v4l2
export VISTREL_V4L2_DOUBLE_DIR
mkdir -p "$VISTREL_V4L2_DOUBLE_DIR/dev"
node=$VISTREL_V4L2_DOUBLE_DIR/dev/video0

# plug <profile>: a camera at the node, whole at once (written aside, then moved there).
plug() {
  cp "$E2E_PROFILES/$1.txt" "$VISTREL_V4L2_DOUBLE_DIR/incoming" || fail "cannot copy $1"
  mv "$VISTREL_V4L2_DOUBLE_DIR/incoming" "$node" || fail "cannot plug $1"
}

# The camera's patches, in the preview: blue, green and red across the top (mirrored), grey
# below. "r g b" of a point at a share of the preview's width and height.
patch() {
  local l t r b
  read -r l t r b <<<"$(place video)"
  rgb_at "$1" $((l + (r - l) * $2 / 100)) $((t + (b - t) * $3 / 100))
}
# The picture is the camera's: blue at the left, green in the middle, red at the right.
camera_picture() {
  local red green blue
  read -r red green blue <<<"$(patch "$1" 15 25)"
  [ "$blue" -gt $((red + 60)) ] && [ "$blue" -gt $((green + 60)) ] || return 1
  read -r red green blue <<<"$(patch "$1" 50 25)"
  [ "$green" -gt $((red + 60)) ] && [ "$green" -gt $((blue + 60)) ] || return 1
  read -r red green blue <<<"$(patch "$1" 85 25)"
  [ "$red" -gt $((green + 60)) ] && [ "$red" -gt $((blue + 60)) ]
}
dark_picture() {
  local red green blue
  for at in "15 25" "50 25" "85 25" "50 55"; do
    # shellcheck disable=SC2086 # two numbers
    read -r red green blue <<<"$(patch "$1" $at)"
    [ $((red + green + blue)) -lt 30 ] || return 1
  done
}
# expect <check> <out>: screenshots until the check holds; fails after five seconds.
expect() {
  for _ in $(seq 50); do
    screenshot "$WINDOW" "$2"
    "$1" "$2" && return 0
    sleep 0.1
  done
  fail "$2 does not show the expected picture ($1)"
}
# The camera's control as the driver last applied it.
control_value() {
  "$E2E_CAMCTL" cameras | awk -v n="$1" '$1 == "control" && $2 == n {
    for (i = 3; i <= NF; i++) if ($i ~ /^value=/) { sub("value=", "", $i); print $i } }'
}
wait_control() {
  for _ in $(seq 50); do
    [ "$(control_value "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "the camera's $1 is $(control_value "$1"), not $2"
}
# The grey below the patches.
grey_level() {
  local red green blue
  read -r red green blue <<<"$(patch "$1" 50 55)"
  echo $(((red + green + blue) / 3))
}

# 1. The notebook's camera.
plug integrated-notebook
start_lumiset
"$E2E_CAMCTL" cameras | grep -q "^\* $node: Integrated Camera" ||
  fail "the driver does not use the plugged camera: $("$E2E_CAMCTL" cameras)"
expect camera_picture "$E2E_OUT/v4l2-start.png"
wait_control brightness 0
before=$(grey_level "$E2E_OUT/v4l2-start.png")
read -r x y <<<"$(centre thumb 1033 32)"
read -r x2 y2 <<<"$(centre thumb 1033 50)"
xdotool mousemove --sync --window "$WINDOW" "$x" "$y" mousedown 1 \
  mousemove --sync --window "$WINDOW" "$x2" "$y2" mouseup 1
wait_registers 0=50
wait_control brightness 37
# The camera's next frames are brighter (its brightness adds 37 of 64 to the luma).
brightened() { [ "$(grey_level "$1")" -gt $((before + 15)) ]; }
expect brightened "$E2E_OUT/v4l2-brightness-50.png"
echo "brightness 32 -> 50: control 0 -> 37, grey $before -> $(grey_level "$E2E_OUT/v4l2-brightness-50.png")"
click_part control 1
wait_lumiset_end

# 2. A restart: the camera is plugged in anew (it forgot its settings); the kept 50 goes to it.
rm "$node"
plug integrated-notebook
start_lumiset
wait_control brightness 37
expect camera_picture "$E2E_OUT/v4l2-restart.png"

# 3. Unplugged in mid-stream, then plugged in again.
rm "$node"
expect dark_picture "$E2E_OUT/v4l2-unplugged.png"
"$E2E_CAMCTL" status | grep -q "power 1" || fail "the camera is not off: $("$E2E_CAMCTL" status)"
plug integrated-notebook
expect camera_picture "$E2E_OUT/v4l2-plugged-again.png"
wait_control brightness 37
press Escape
wait_lumiset_end

# 4. The minimal camera: hue in software.
rm "$node"
plug minimal-camera
start_lumiset
"$E2E_CAMCTL" cameras | grep -q "hue: software" || fail "hue is not in software on the minimal camera"
expect camera_picture "$E2E_OUT/v4l2-minimal.png"
read -r red_before _ blue_before <<<"$(patch "$E2E_OUT/v4l2-minimal.png" 85 25)"
# The hue slider's thumb stands where the brightness slider's does, lower by the distance
# between the two sliders.
read -r _ top _ _ <<<"$(place control 1033)"
read -r _ hue_top _ _ <<<"$(place control 1035)"
read -r x y <<<"$(centre thumb 1033 32)"
read -r x2 _ <<<"$(centre thumb 1033 63)"
y=$((y + hue_top - top))
y2=$y
xdotool mousemove --sync --window "$WINDOW" "$x" "$y" mousedown 1 \
  mousemove --sync --window "$WINDOW" "$x2" "$y2" mouseup 1
wait_registers 2=63
# The red patch turns (hue 63 is nearly half a turn of the colour circle) once the next frame
# shows the new register.
hue_turned() {
  local red _g blue
  read -r red _g blue <<<"$(patch "$1" 85 25)"
  [ $((red_before - red)) -gt 60 ]
}
expect hue_turned "$E2E_OUT/v4l2-minimal-hue.png"
read -r red_after _ blue_after <<<"$(patch "$E2E_OUT/v4l2-minimal-hue.png" 85 25)"
echo "hue 32 -> 63 on the minimal camera: red patch r $red_before -> $red_after, b $blue_before -> $blue_after"
press Escape
wait_lumiset_end
echo "real camera: picture, mapping, restart, unplug and software hue as expected"
