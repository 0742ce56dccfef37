#!/usr/bin/env bash
# A process that did not run costs the child none of its minute: the game (tests/process/
# level_clock, in level 1 under the desktop's runner) is stopped with SIGSTOP for FROZEN
# seconds a couple of seconds into the level, then continued. Its clock must have counted no
# more seconds than the process ran, and must go on counting after it continues.
#   frozen_check.sh PROGRAM ASSETS [FROZEN]
set -euo pipefail
program=$1 assets=$2 frozen=${3:-4}
run=$((frozen + 5))  # wall seconds the game runs, the frozen ones included
work=$(mktemp -d)
game=
cleanup() {
  [ -n "$game" ] && kill -CONT "$game" 2>/dev/null && kill "$game" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- the game's clock:" >&2
  cat "$work/clock" >&2 || true
  echo "--- its log:" >&2
  cat "$work/log" >&2 || true
  exit 1
}

SDL_AUDIODRIVER=dummy "$program" --assets "$assets" --quit-after "$run" >"$work/clock" 2>"$work/log" &
game=$!
# Bounds on a failure, not waits: a loaded machine starts the game slowly.
for _ in $(seq 300); do grep -q "clock 00:58" "$work/clock" && break; sleep 0.1; done
grep -q "clock 00:58" "$work/clock" || fail "the clock never showed 00:58"
kill -STOP "$game"
stopped_at=$(wc -l <"$work/clock")
sleep "$frozen"
kill -CONT "$game"
wait "$game" || fail "the game ended with status $?"
game=

last=$(tail -1 "$work/clock")
seconds=$(sed -n 's/^clock 00:\([0-9][0-9]\) at .*/\1/p' <<<"$last")
[ -n "$seconds" ] || fail "no clock at the end"
ticks=$((60 - 10#$seconds))
echo "level 1 for ${run} s of wall time, ${frozen} s of them stopped: the clock shows $last (${ticks} ticks)"
[ "$ticks" -le $((run - frozen)) ] ||
  fail "the clock counted $ticks seconds, more than the $((run - frozen)) s the process ran"
[ "$(wc -l <"$work/clock")" -gt "$stopped_at" ] || fail "the clock stopped counting after the process continued"
echo "PASS"
