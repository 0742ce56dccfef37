#!/usr/bin/env bash
# The game (the desktop program or the Java host) in a real window under Xvfb, resized while it runs: grown, shrunk, made
# wide or short, with or without a window manager (openbox), fullscreen and back. After each
# change the game still runs, the window's picture is the whole title screen fitted inside it
# (black bars beside it, nothing cropped or stretched), and a tap on the Play button lands on
# it and leads to the level selection, whose Next button answers a tap too.
#   resize_check.sh PROGRAM ASSETS SHOTS CASE [openbox]
# CASE: grow | shrink | wide | short | f11 | option (starts with --fullscreen). Screenshots
# of each step go to SHOTS/CASE-*.png.
set -euo pipefail
program=$1 assets=$2 shots=$3 case=$4 wm=${5:-}
frame_w=1080 frame_h=1920 design_h=1024 design_sx=0.75  # the phone frame; 576 of 768 points
label=$case
# shellcheck source=screen.sh
source "$(dirname "$0")/screen.sh"

args=(--assets "$assets" --report-first-frame)
[ "$case" = option ] && args+=(--fullscreen)
SDL_AUDIODRIVER=dummy "$program" "${args[@]}" >"$work/log" 2>&1 &
game=$!
pids+=($game)
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended"; }
logged() { grep -q -- "$1" "$work/log"; }
until_true logged "runner: first frame presented" || fail "no first frame"
window=$(xwininfo -root -tree | awk '!found && $2 == "\"Ninepiece\":" {print $1; found = 1}')
[ -n "$window" ] || fail "no window"

geometry() {  # x y w h of the window on the screen
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# The picture a window of w x h must show: the frame fitted inside, centred.
fit() {
  awk -v W="$1" -v H="$2" -v fw=$frame_w -v fh=$frame_h 'BEGIN {
    s = W / fw; if (H / fh < s) s = H / fh
    w = int(fw * s + 0.5); h = int(fh * s + 0.5); if (w > W) w = W; if (h > H) h = H
    print int((W - w) / 2), int((H - h) / 2), w, h }'
}
pixel() { convert "$1" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" -crop "1x1+$2+$3" info:; }
is_black() { [ "$(pixel "$@")" = "0 0 0" ]; }

step=0
shot_now() { import -window root "$work/root.png"; }
# Checks the screen against the window's geometry: bars black, picture whole and like the
# first one. Sets gx gy gw gh (the window) and px py pw ph (its picture).
picture_is_whole() {
  shot_now
  read -r gx gy gw gh < <(geometry)
  read -r px py pw ph < <(fit "$gw" "$gh")
  convert "$work/root.png" -crop "${gw}x${gh}+${gx}+${gy}" +repage "$work/window.png"
  # Each bar, in its middle and beside the picture's edge.
  if [ "$px" -gt 0 ]; then
    is_black "$work/window.png" $((px / 2)) $((gh / 2)) || return 1
    is_black "$work/window.png" $((px - 1)) $((py + ph / 3)) || return 1
    is_black "$work/window.png" $((px + pw)) $((py + ph / 3)) || return 1
  fi
  if [ "$py" -gt 0 ]; then
    is_black "$work/window.png" $((gw / 2)) $((py / 2)) || return 1
    is_black "$work/window.png" $((px + pw / 3)) $((py - 1)) || return 1
    is_black "$work/window.png" $((px + pw / 3)) $((py + ph)) || return 1
  fi
  # The picture itself, against the first one scaled to its size: the lower part, where the
  # hills, flowers and Play button stand still (blurred, for the bubbles drifting over them).
  convert "$work/window.png" -crop "${pw}x${ph}+${px}+${py}" +repage "$work/picture.png"
  for f in picture "$reference"; do  # both at one small size, so that neither's scaling shows
    convert "$work/$f.png" -resize '135x240!' -crop 135x96+0+144 +repage -blur 0x2 "$work/$f-low.png"
  done
  difference=$(compare -metric RMSE "$work/picture-low.png" "$work/$reference-low.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/')
  awk -v d="$difference" 'BEGIN {exit !(d < 0.05)}'
}
reference=first
check_picture() {
  step=$((step + 1))
  within=20 until_true picture_is_whole ||
    fail "step $step: the picture in the ${gw}x${gh} window is not the whole title fitted at ${px},${py} ${pw}x${ph} (difference ${difference:-?})"
  cp "$work/window.png" "$shots/$case${wm:+-$wm}-$step.png"
  echo "step $step: ${gw}x${gh} window, picture ${pw}x${ph} at ${px},${py}, difference $difference"
}
# Clicks the design point (x, y) (origin bottom left of the 768x1024 design) in the picture.
click_design() {
  awk -v x="$1" -v y="$2" -v sx=$design_sx -v dh=$design_h -v gx="$gx" -v gy="$gy" -v px="$px" -v py="$py" \
      -v ph="$ph" 'BEGIN { k = ph / dh; printf "%d %d\n", gx + px + x * sx * k, gy + py + (dh - y) * k }' |
    { read -r cx cy; xdotool mousemove "$cx" "$cy" click 1; }
}
touches() { grep -c "x==>" "$work/log" || true; }

within=20 until_true sh -c "xwininfo -id $window | grep -q 'Map State: IsViewable'" || fail "window not shown"
read -r gx gy gw gh < <(geometry)
if [ "$case" = option ]; then
  [ "$gw" = 1280 ] && [ "$gh" = 1024 ] || fail "--fullscreen gave a ${gw}x${gh} window"
  read -r px py pw ph < <(fit "$gw" "$gh")
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "${pw}x${ph}+$((gx + px))+$((gy + py))" +repage "$work/first.png"
else
  import -window "$window" "$work/first.png"
fi
check_picture

# Waits for the game to log that the window now has size $1, as often as it had before, plus one.
seen_sizes() { grep -c -- "window: $1[ ,]" "$work/log" || true; }
wait_for_size() {
  within=20 until_true sh -c "[ \$(grep -c -- 'window: $1[ ,]' '$work/log') -gt $2 ]" ||
    fail "no log line for the window's new size $1"
}

[ "$case" = option ] && expected=530x942 || expected=$(case $case in
  grow) echo 900x950 ;; shrink) echo 300x500 ;; wide) echo 1000x400 ;; short) echo 200x900 ;; f11) echo 1280x1024 ;; esac)
seen=$(seen_sizes "$expected")
case $case in
  grow) xdotool windowsize "$window" 900 950 ;;
  shrink) xdotool windowsize "$window" 300 500 ;;
  wide) xdotool windowsize "$window" 1000 400 ;;
  short) xdotool windowsize "$window" 200 900 ;;
  f11 | option) xdotool mousemove $((gx + gw / 2)) $((gy + 5)) key F11 ;;
esac
wait_for_size "$expected" "$seen"
alive
check_picture

# A tap on a bar is no touch; a tap on the picture lands at its design point; a tap on Play
# opens the level selection, whose Next button then answers. (Where a tap lands is read from
# its end's log line on an empty spot: the end of the tap on Play may come during the fade it
# starts, which takes no input.)
before=$(touches)
if [ "$px" -gt 0 ]; then xdotool mousemove $((gx + px / 2)) $((gy + gh / 2)) click 1; fi
if [ "$py" -gt 0 ]; then xdotool mousemove $((gx + gw / 2)) $((gy + py / 2)) click 1; fi
sleep 0.3
[ "$(touches)" = "$before" ] || fail "a tap on a bar reached the game"
click_design 200 200
within=10 until_true sh -c "[ \$(grep -c 'x==>' '$work/log') -gt $before ]" || fail "the tap on the picture was not seen"
landed=$(grep "x==>" "$work/log" | tail -1)
awk -v l="$landed" 'BEGIN { split(l, a, /[=>,y]+/); x = a[2] + 0; y = a[3] + 0
  exit !(x > 150 - 3 && x < 150 + 3 && y > 197 && y < 203) }' ||
  fail "the tap at design point 200,200 landed at \"$landed\", not at 150,200"
click_design 385 385
next_answers() { click_design 699 900; sleep 0.4; logged "Next : "; }
within=20 until_true next_answers || fail "no level selection after the tap on Play"
alive
if [ "$case" = f11 ] || [ "$case" = option ]; then
  # F11 again: out of fullscreen, or back into it. The level selection as it is now is what
  # the window must show then.
  grab_levels() {
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "${pw}x${ph}+$((gx + px))+$((gy + py))" +repage -resize '135x240!' "$work/$1.png"
  }
  levels_still() {  # two looks a moment apart agree: the page has stopped sliding
    grab_levels levels-before
    sleep 0.3
    grab_levels levels
    local d
    d=$(compare -metric RMSE "$work/levels-before.png" "$work/levels.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v d="$d" 'BEGIN {exit !(d < 0.01)}'
  }
  within=20 until_true levels_still || fail "the level selection never stood still"
  again=$([ "$case" = f11 ] && echo 530x942 || echo 1280x1024)
  seen=$(seen_sizes "$again")
  xdotool key F11
  wait_for_size "$again" "$seen"
  alive
  reference=levels check_picture
  pages=$(grep -c "Next : " "$work/log")
  click_design 699 900
  within=10 until_true sh -c "[ \$(grep -c 'Next : ' '$work/log') -gt $pages ]" || fail "Next did not answer after F11"
fi

kill -TERM "$game"
status=0
wait "$game" || status=$?
# 143: the Java host's VM ends on the signal; anything else (Xlib's exit on an X error is 1)
# is the game failing.
[ "$status" = 0 ] || [ "$status" = 143 ] || fail "the game exited with $status"
! grep -q "X Error" "$work/log" || fail "an X error"
echo "ok: $case${wm:+ with $wm}"
