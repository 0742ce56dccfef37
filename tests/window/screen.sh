# What the window checks share, sourced after setting `label` (named in failures) and `wm`
# (empty or openbox): a scratch folder, processes stopped on exit (last started first), a
# failure that shows the game's log ($work/log), a bounded poll, and a private X server on a
# display number it picks itself (no race with parallel tests), with the window manager.
work=$(mktemp -d)
pids=()
# A script may replace this with what must happen before its processes are stopped.
before_cleanup() { :; }
cleanup() {
  before_cleanup
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($label${wm:+ with $wm}): $*" >&2
  echo "--- the game's log:" >&2
  cat "$work/log" >&2 || true
  exit 1
}
# Polls `$@` every 0.1 s for at most $within seconds (bounds on a failure, not waits: under a
# loaded machine or a sanitizer build the game starts slowly).
within=60
until_true() {
  local end=$((SECONDS + within))
  while [ "$SECONDS" -le "$end" ]; do "$@" && return 0; sleep 0.1; done
  return 1
}

# -noreset: an X server resets when its last client leaves (here the check below, or a
# window manager's poll), and a client that comes during the reset cannot connect; on a loaded
# machine that reset is long enough for openbox or the game to miss it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
pids+=($!)
until_true test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
within=20 until_true sh -c 'xprop -root >/dev/null 2>&1' || fail "Xvfb on $DISPLAY does not answer"
if [ "$wm" = openbox ]; then
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  until_true sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start: $(cat "$work/openbox.log")"
fi
