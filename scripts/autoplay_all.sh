#!/usr/bin/env bash
# Lets the host play the 48 sample levels by itself (chapters 0-5, levels 0-7), each from a new game,
# and prints one battle line per level. DIFFICULTY=D picks the difficulty (default 0); options go to
# every run (for example --seed 7).
# The exit status is 0 when every battle ended in a line (won or lost), else 1.
# JOBS=N sets the build's parallel jobs (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
build_jobs >/dev/null
{
  bash scripts/setup.sh
  configure_preset default
  build_preset default --target emberfold-host resources
} >&2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
d="${DIFFICULTY:-0}"
if ! [[ "$d" =~ ^[0-2]$ ]]; then
  echo "DIFFICULTY must be 0, 1 or 2, not \"$d\"" >&2
  exit 2
fi
{
  for c in 0 1 2 3 4 5; do
    for l in 0 1 2 3 4 5 6 7; do
      line=$(build/default/platform/shell/emberfold-host --fast --writable "$scratch/$d$c$l" \
               --resources build/default/resources --level "$d" "$c" "$l" --autoplay "$@" 2>"$scratch/err" |
             grep '^battle: ' || true)
      if [ -n "$line" ]; then
        echo "$line"
      else
        echo "autoplay: level $d-$c-$l ended without a battle line: $(tail -n 1 "$scratch/err")"
        status=1
      fi
    done
  done
}
exit $status
