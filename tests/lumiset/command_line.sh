#!/bin/bash
# The built lumiset's command line, run with no display and a platform root that does not exist:
# --help and --version answer on standard output with status 0, anything else prints usage on
# standard error with status 2, and none of them makes the platform root (so no registry, no
# window station, no single-instance lock, no camera).
# Needs LUMISET (the program) and VERSION (the project's version).
set -u
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

# run NAME ARGS...: runs the program with no DISPLAY; keeps out/err/status in $work/NAME.*
run() {
  local name=$1
  shift
  env -u DISPLAY -u VISTREL_DISPLAY VISTREL_ROOT="$root" "$LUMISET" "$@" \
    >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}

# name | arguments | status | where usage goes (out, err)
cases=(
  "help|--help|0|out"
  "unknown|--frobnicate|2|err"
  "stray|picture.png|2|err"
  "extra|--help --verbose|2|err"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name arguments status usage <<<"$row"
  # shellcheck disable=SC2086 # the arguments are split on purpose
  run "$name" $arguments
  [ "$(cat "$work/$name.status")" = "$status" ] ||
    fail "lumiset $arguments ended with $(cat "$work/$name.status"), not $status: $(cat "$work/$name.err")"
  grep -q '^Usage: lumiset' "$work/$name.$usage" || fail "lumiset $arguments printed no usage on std$usage"
  other=$([ "$usage" = out ] && echo err || echo out)
  [ ! -s "$work/$name.$other" ] || fail "lumiset $arguments also wrote on std$other: $(cat "$work/$name.$other")"
done
for word in --version VISTREL_ROOT LANG 'platform root'; do
  grep -q -- "$word" "$work/help.out" || fail "the usage does not mention $word"
done
grep -q '"--frobnicate"' "$work/unknown.err" || fail "the usage on an unknown option does not name it"
grep -q '"--verbose"' "$work/extra.err" || fail "the usage after a known option does not name the extra one"

run version --version
[ "$(cat "$work/version.status")" = 0 ] || fail "lumiset --version ended with $(cat "$work/version.status")"
[ "$(cat "$work/version.out")" = "lumiset (Vistrel) $VERSION" ] ||
  fail "lumiset --version printed '$(cat "$work/version.out")', not the project's version $VERSION"

[ ! -e "$root" ] || fail "the command line made the platform root: $(find "$root")"
echo "command line: usage, status 2 and version $VERSION without touching the platform"
