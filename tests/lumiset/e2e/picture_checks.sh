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

# The mean level of the visible half of the ramp at one side of a picture.
ramp_level() {
  local levels first=0
  read -r -a levels <<<"$(ramp_levels "$1")"
  [ "$2" = mirrored ] && first=4
  echo $(((levels[first] + levels[first + 1] + levels[first + 2] + levels[first + 3]) / 4))
}

# mean_ramp_level <side> <out>: the ramp's level at that side averaged over five screenshots of
# the window a tenth of a second apart, which evens out the light's flicker and the exposure's
# drift; the last screenshot is kept in <out>.
mean_ramp_level() {
  local side=$1 out=$2 sum=0
  for _ in 1 2 3 4 5; do
    screenshot "$WINDOW" "$out"
    sum=$((sum + $(ramp_level "$out" "$side")))
    sleep 0.1
  done
  echo $((sum / 5))
}
