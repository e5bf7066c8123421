#!/bin/bash
# The main dialog's texts fit their controls in both languages, as the program's own template
# lays them out on this platform (lumiset_layout_probe, headless): a radio button's text keeps a
# margin from its right edge (and so from the next button's circle), a push button's text keeps
# one from its edges, a label is not cut, and nothing on a page starts on the tab strip.
# Needs PROBE (lumiset_layout_probe) and TAB_ID (the tab control's id).
set -u
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
margin=3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for locale in C ja_JP.UTF-8; do
  env -u DISPLAY VISTREL_DISPLAY=headless VISTREL_ROOT="$work/root" LANG="$locale" LC_ALL="$locale" \
    "$PROBE" >"$work/layout" 2>"$work/errors" || fail "the probe failed under $locale: $(cat "$work/errors")"
  grep -q '^text ' "$work/layout" || fail "the probe measured no texts under $locale"
  problems=$(awk -v margin="$margin" -v tab="$TAB_ID" '
    $1 == "control" { l[$2] = $3; t[$2] = $4; r[$2] = $5; b[$2] = $6 }
    $1 == "tab" && $6 > strip { strip = $6 }
    $1 == "text" { kind[$2] = $3; w[$2] = $4; h[$2] = $5 }
    END {
      for (id in kind) {
        width = r[id] - l[id]; height = b[id] - t[id]
        # The radio circle and its gap take 16 pixels; a push button has 2-pixel edges.
        room = kind[id] == "radio" ? width - 16 - margin : kind[id] == "push" ? width - 4 - 2 * margin : width
        if (w[id] > room) printf "%s %s: text %d wide, room %d of %d\n", kind[id], id, w[id], room, width
        if (h[id] > height) printf "%s %s: text %d high in %d\n", kind[id], id, h[id], height
        inside = l[id] >= l[tab] && r[id] <= r[tab] && t[id] >= t[tab] && b[id] <= b[tab]
        if (inside && t[id] < strip + margin) printf "%s %s: top %d on the tab strip (bottom %d)\n", kind[id], id, t[id], strip
      }
    }' "$work/layout")
  [ -z "$problems" ] || fail "under $locale: $problems"
done
echo "layout: every text fits its control with a margin of $margin pixels, in English and Japanese"
