#!/usr/bin/env bash
# The library exports its seven Ot entry points and no other function of its own.
set -euo pipefail
lib=$1
wanted=$(printf '%s\n' OtOpenTurnix OtCloseTurnix OtChangeStatusWindow \
  OtChangeStatusWindowOnShift OtChangeListViewDefaultItem OtChangeListViewDefaultItemOnShift \
  OtMoveToLaunchState | sort)
# Defined text symbols, without what the compiler's run-time support adds.
actual=$(nm -D --defined-only "$lib" | awk '$2 == "T" {print $3}' \
  | grep -Ev '^(_init|_fini|__asan|__ubsan|__sanitizer|__lsan)' | sort)
if [ "$actual" != "$wanted" ]; then
  echo "exports differ from the seven entry points:"
  diff <(echo "$wanted") <(echo "$actual") || true
  exit 1
fi
echo "7 Ot exports"
