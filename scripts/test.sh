#!/usr/bin/env bash
# Builds everything and runs every test (unit, widgets, desktop). The desktop tests get a private
# Xvfb on a free display; extra arguments go to ctest (for example -L unit).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELL_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" "$build" ${KORVELL_CMAKE_ARGS:-}

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
# -noreset: the server must not reset (and forget the root window) when its last client leaves.
Xvfb ":$display" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done

export DISPLAY=":$display"
cd "$build"
ctest --output-on-failure --timeout 300 "$@"
