# shellcheck shell=bash
# What the live picture in lumiset's preview shows, judged from a screenshot of its window.
# The camera's scene has a fixed grey ramp (eight steps of 15 pixels, dark to bright, starting
# 8 pixels from the frame's left edge, rows 30 to 39); a mirrored picture shows it from the right
# edge, bright to dark. Only the ramp's brighter half is checked: it stays visible in both
# layouts at both places.

# The levels (mean of red, green and blue, 0 to 255) of the ramp's steps 4 to 7, first where
# they stand in a plain picture, then where they stand in a mirrored one: eight numbers, read
# with one call.
ramp_levels() {
  local png=$1 vl vt format='' x k
  read -r vl vt _ _ <<<"$(place video)"
  for side in plain mirrored; do
    for k in 4 5 6 7; do
      x=$((8 + 15 * k + 7))
      [ "$side" = mirrored ] && x=$((319 - 1 - x))
      format+="%[fx:int(255*(p{$((vl + x)),$((vt + 35))}.r+p{$((vl + x)),$((vt + 35))}.g+p{$((vl + x)),$((vt + 35))}.b)/3)] "
    done
  done
  convert "$png" -format "$format" info:
}

# ramp_at <png> <side>: true when steps 4 to 7 of the ramp climb at that side of the picture.
ramp_at() {
  local levels first=0 k
  read -r -a levels <<<"$(ramp_levels "$1")"
  [ "$2" = mirrored ] && first=4
  for k in 1 2 3; do
    [ "${levels[first + k]}" -ge $((levels[first + k - 1] + 8)) ] || return 1
  done
}

# Screenshots the window until the ramp shows at the given side (the camera's escape reaches
# the display at its next frame); fails after three seconds.
expect_picture() {
  local side=$1 out=$2 other=plain
  [ "$side" = plain ] && other=mirrored
  for _ in $(seq 30); do
    screenshot "$WINDOW" "$out"
    if ramp_at "$out" "$side" && ! ramp_at "$out" "$other"; then
      return 0
    fi
    sleep 0.1
  done
  fail "the picture in $out is not $side"
}

# The red, green and blue (0 to 255) of the ramp's steps 4 to 7 where they stand at one side of
# a picture: twelve numbers, step by step.
ramp_rgb() {
  local png=$1 side=$2 vl vt format='' x k c
  read -r vl vt _ _ <<<"$(place video)"
  for k in 4 5 6 7; do
    x=$((8 + 15 * k + 7))
    [ "$side" = mirrored ] && x=$((319 - 1 - x))
    for c in r g b; do
      format+="%[fx:int(255*p{$((vl + x)),$((vt + 35))}.$c+0.5)] "
    done
  done
  convert "$png" -format "$format" info:
}

# scene_part <png> <out> / counter_part <png> <out>: the picture in a screenshot of the window
# above the frame counter, and the strip at its bottom that holds the counter.
scene_part() {
  local l t r
  read -r l t r _ <<<"$(place video)"
  crop "$1" "$l $t $r $((t + 200))" "$2"
}
counter_part() {
  local l t r b
  read -r l t r b <<<"$(place video)"
  crop "$1" "$l $((t + 200)) $r $b" "$2"
}

# expect_scene_moving <png>: screenshots the window until the scene (not only its counter) has
# moved since the screenshot <png>. Fails after three seconds.
expect_scene_moving() {
  local moved=0
  scene_part "$1" "$E2E_WORK/moving-first.png"
  for _ in $(seq 30); do
    screenshot "$WINDOW" "$E2E_WORK/moving.png"
    scene_part "$E2E_WORK/moving.png" "$E2E_WORK/moving-now.png"
    moved=$(different_pixels "$E2E_WORK/moving-first.png" "$E2E_WORK/moving-now.png")
    [ "$moved" -gt 100 ] && return 0
    sleep 0.1
  done
  fail "the scene stood still: $moved pixels changed in three seconds"
}

# hold_scene: holds the camera's scene still (camctl scene hold) and waits until the window shows
# it so: two screenshots running show the same picture but for a newer frame counter at its
# bottom. A moving scene never shows the same picture twice (it pans by a pixel in each frame
# or two). Fails after three seconds.
hold_scene() {
  local shot=$E2E_WORK/held.png previous=$E2E_WORK/held-previous current=$E2E_WORK/held-current
  "$E2E_CAMCTL" scene hold >/dev/null || fail "camctl scene hold failed"
  rm -f "$previous"-*.png
  for _ in $(seq 30); do
    screenshot "$WINDOW" "$shot"
    scene_part "$shot" "$current-scene.png"
    counter_part "$shot" "$current-counter.png"
    if [ -f "$previous-scene.png" ] &&
      [ "$(different_pixels "$previous-scene.png" "$current-scene.png")" = 0 ] &&
      [ "$(different_pixels "$previous-counter.png" "$current-counter.png")" != 0 ]; then
      return 0
    fi
    mv "$current-scene.png" "$previous-scene.png"
    mv "$current-counter.png" "$previous-counter.png"
    sleep 0.1
  done
  fail "the picture did not stand still with a running counter after camctl scene hold"
}

# brightened_32_to_50 <before> <after>: whether the ramps (ramp_rgb) of a held scene at
# brightness 32 and at 50 differ by what the register does; says how they do not. The register
# adds (50 - 32) * 3 = 54 levels; the colour plan carries that in its one colour matrix as the
# offset coefficient round(54 * 64 / 255) = 14, which adds 14 * 255 / 64 = 55.8 before the
# matrix rounds down: 55 or 56 (54 where gains beyond the matrix's reach make it a polynomial,
# which adds 54 exactly). So each channel of each step rises by 54 to 56, or to 255 where that
# is less; at least one step must have the room to show the whole rise.
brightened_32_to_50() {
  local -a before after channels=(red green blue)
  local i low high room=0
  read -r -a before <<<"$1"
  read -r -a after <<<"$2"
  if [ "${#before[@]}" != 12 ] || [ "${#after[@]}" != 12 ]; then
    echo "unreadable ramps: '$1' / '$2'"
    return 1
  fi
  for i in "${!before[@]}"; do
    low=$((before[i] + 54))
    high=$((before[i] + 56))
    [ "$high" -le 255 ] && room=$((room + 1))
    [ "$low" -gt 255 ] && low=255
    [ "$high" -gt 255 ] && high=255
    if [ "${after[i]}" -lt "$low" ] || [ "${after[i]}" -gt "$high" ]; then
      echo "step $((4 + i / 3)) ${channels[i % 3]} went from ${before[i]} to ${after[i]}, not to $low..$high"
      return 1
    fi
  done
  if [ "$room" -lt 3 ]; then
    echo "the ramp is too bright to show the rise: $1"
    return 1
  fi
}

# expect_brightened_32_to_50 <before> <side> <out>: screenshots the window until the ramp at that
# side has risen from <before> (ramp_rgb at brightness 32) as brightness 50 makes it rise
# (frames made before the register changed may still be on their way); keeps the last
# screenshot in <out>. Fails after three seconds, saying how the last ramp differs.
expect_brightened_32_to_50() {
  local at32=$1 side=$2 out=$3 at50 why
  for _ in $(seq 30); do
    screenshot "$WINDOW" "$out"
    at50=$(ramp_rgb "$out" "$side")
    if why=$(brightened_32_to_50 "$at32" "$at50"); then
      echo "brightness 32 -> 50: ramp $at32 -> $at50"
      return 0
    fi
    sleep 0.1
  done
  fail "the picture did not brighten as brightness 50 does: $why"
}
