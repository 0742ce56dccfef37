#!/usr/bin/env bash
# The game started in kiosk mode in a real window under Xvfb, with or without a window
# manager: it fills the screen; F11, and the Back key on the title (which the Java host
# answers by closing the game) leave it as it is; a short Ctrl+Alt+Q does nothing; the chord
# held for two seconds closes it, with exit code 0.
#   kiosk_check.sh PROGRAM ASSETS [openbox]
set -euo pipefail
program=$1 assets=$2 wm=${3:-}
label=kiosk
# shellcheck source=screen.sh
source "$(dirname "$0")/screen.sh"
before_cleanup() { xdotool keyup ctrl alt q 2>/dev/null || true; }

SDL_AUDIODRIVER=dummy "$program" --assets "$assets" --report-first-frame --kiosk >"$work/log" 2>&1 &
game=$!
pids+=($game)
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended: $1"; }
logged() { grep -q -- "$1" "$work/log"; }
until_true logged "runner: first frame presented" || fail "no first frame"
window=$(xwininfo -root -tree | awk '!found && $2 == "\"Ninepiece\":" {print $1; found = 1}')
[ -n "$window" ] || fail "no window"
size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
fills_screen() { [ "$(size)" = 1280x1024 ]; }
within=20 until_true fills_screen || fail "a kiosk window of $(size), not the whole screen"
xdotool mousemove 640 512

xdotool key F11
sleep 1
alive "after F11"
fills_screen || fail "F11 made the window $(size)"

# Back on the title: the Java host closes the game, unless it is a kiosk; the desktop program
# (the sanitizer build's) has no host, and the call finds nothing.
xdotool key Escape
back_answered() { logged "kiosk mode keeps the game open" || logged "static method BackButtonClicked"; }
within=10 until_true back_answered || fail "Back on the title did not reach the host"
sleep 0.5
alive "after Back on the title"

xdotool keydown ctrl alt q
sleep 0.5
xdotool keyup q alt ctrl
sleep 2.5
alive "after a short Ctrl+Alt+Q"

xdotool keydown ctrl alt q
held=$SECONDS
status=0
within=15 until_true sh -c "! kill -0 $game 2>/dev/null" || fail "Ctrl+Alt+Q held did not close the game"
xdotool keyup q alt ctrl
wait "$game" || status=$?
[ "$status" = 0 ] || fail "the game ended with status $status"
logged "kiosk chord held, quitting" || fail "no log line for the chord"
echo "kiosk: F11 and Back held, the chord closed the game after about $((SECONDS - held)) s"
