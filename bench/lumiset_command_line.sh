#!/bin/bash
# How long lumiset takes to answer --help, --version and a wrong option, with no display and no
# platform root (they must answer without either, at once).
#   bench/lumiset_command_line.sh <build dir> [runs]
# Build a Release tree first (see lumiset_startup.sh). Prints the median and the slowest run of
# each, in milliseconds.
set -u
program=$(cd "${1:?usage: lumiset_command_line.sh <build dir> [runs]}" && pwd)/bin/lumiset
runs=${2:-20}
[ -x "$program" ] || { echo "lumiset_command_line.sh: no $program; build the lumiset target first" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for option in --help --version --frobnicate; do
  times=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    env -u DISPLAY VISTREL_ROOT="$scratch/root" "$program" "$option" >/dev/null 2>&1
    times+=($((($(date +%s%N) - start) / 1000)))
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
  slowest=$(tail -n 1 <<<"$sorted")
  printf '%-12s median %d.%03d ms, slowest %d.%03d ms\n' "$option" $((median / 1000)) $((median % 1000)) \
    $((slowest / 1000)) $((slowest % 1000))
done
