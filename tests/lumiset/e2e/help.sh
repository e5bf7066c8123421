#!/bin/bash
# Help in the running program, in English and under LANG=ja_JP.UTF-8: the Help button opens the
# viewer at the help of the program's language, the keyboard follows its contents link to
# section 6 (the thumb wheel), the other language is one button away, Esc closes the viewer,
# and F1 opens the same help. The viewer's "help" debug channel says what it shows; screenshots
# are kept for people.
# shellcheck source=lumiset_common.sh
source "$(dirname "$0")/lumiset_common.sh"

readonly VIEWER_TITLE='^Lumiset.hlp - Help$'

# wait_viewer_gone: the viewer's X window has gone.
wait_viewer_gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "$VIEWER_TITLE" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "the help viewer is still open"
}

install_root
for row in "C en ja" "ja_JP.UTF-8 ja en"; do
  read -r locale language other <<<"$row"
  load_layout "$locale"
  start_lumiset LANG="$locale" VISTREL_DEBUG=help
  click_part control 1063 # Help
  viewer=$(find_window "$VIEWER_TITLE")
  [ -n "$viewer" ] || fail "Help opened no viewer under $locale: $(cat "$LUMISET_LOG")"
  wait_line "$LUMISET_LOG" "showing $language, section 0 at the top" >/dev/null ||
    fail "the viewer did not open at the $language contents under $locale"
  # The contents' sixth link, reached with Tab and followed with Enter (scrolling by every way
  # is held headless, where no key can overtake the last).
  press Tab Tab Tab Tab Tab Tab Return
  wait_line "$LUMISET_LOG" "showing $language, section 6 at the top" >/dev/null ||
    fail "the sixth link did not bring section 6 of the $language help to the top"
  sleep 0.3 # the last page's pixels on their way to the server
  screenshot "$viewer" "$E2E_OUT/help-$language-section6.png"
  # The other language: the button beside Back (below the caption; in the window's own pixels).
  click_at "$viewer" 140 36
  wait_line "$LUMISET_LOG" "showing $other, section 0 at the top" >/dev/null ||
    fail "the language button did not show the $other help"
  press Escape
  wait_viewer_gone
  # F1 in the dialog, which has the keyboard back, opens the same help again, at the program's
  # language.
  press F1
  viewer=$(find_window "$VIEWER_TITLE")
  [ -n "$viewer" ] || fail "F1 opened no viewer under $locale: $(cat "$LUMISET_LOG")"
  [ "$(grep -c "showing $language, section 0 at the top" "$LUMISET_LOG")" -ge 2 ] ||
    fail "F1 did not open the $language help"
  press Escape
  wait_viewer_gone
  press Escape # the dialog's Cancel: the keyboard still reaches it
  wait_lumiset_end
done
echo "help: section 6 reached in English and Japanese, screenshots in $E2E_OUT"
