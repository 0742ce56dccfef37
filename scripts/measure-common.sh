# Shared by the scripts/measure-* commands: the build folder and a private X server.
# Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NINEPIECE_PERF_BUILD:-$root/build-perf}

# Configures and builds the Release tree the measurements use (a build for this machine,
# which may be installed with the placeholder home page).
build_perf() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNINEPIECE_LOCAL_BUILD=ON \
    -UCMAKE_PROJECT_INCLUDE >/dev/null
  cmake --build "$build" -j "$(nproc)" "$@"
}

# Installs the Release tree into a prefix of its own (build-perf/installed), as a family
# installs the game, and sets $installed to its launcher.
install_perf() {
  rm -rf "$build/installed"
  cmake --install "$build" --prefix "$build/installed" >/dev/null
  installed=$build/installed/bin/ninepiece
}

# The native platform floor: the same bare SDL window as a native program, as the installed
# game runs.
native_floor=$build/bench/floor/ninepiece-floor-native

# The platform floor the figures are set beside: a JVM with the launcher's options hosting a
# bare SDL window that draws a few rectangles at 60 Hz (bench/floor). Argument: its seconds.
floor=$build/bench/floor/ninepiece-floor
floor_targets="ninepiece_floor ninepiece_floor_jar"

# Starts Xvfb on a free display, exports DISPLAY and stops the server on exit. The screen is
# a common desktop's, 1920x1080 (the game's window is then a phone frame shrunk to 559x994);
# NINEPIECE_XVFB_SCREEN=1200x2100x24 holds a 1080x1920 phone frame at full size.
start_xvfb() {
  local n=${NINEPIECE_XVFB_DISPLAY:-97}
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${NINEPIECE_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null' EXIT
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "measure: Xvfb did not start on :$n" >&2
  exit 1
}

# The id of the top-level window with this title, once it is there (30 s at most).
wait_for_window() {
  local id
  for _ in $(seq 300); do
    id=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" '$2 == t {print $1; exit}')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "measure: no window \"$1\" appeared" >&2
  exit 1
}

# The window's height in pixels.
window_height() { xwininfo -id "$1" | awk '/Height:/ {print $2}'; }
