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
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
if [ ! -e "/tmp/.X11-unix/X$display" ]; then
    echo "Xvfb did not start on :$display, so the desktop tests cannot run" >&2
    exit 1
fi

export DISPLAY=":$display"
cd "$build"
status=0
mkdir -p Testing
: >Testing/ctest-output.txt
: >Testing/all-tests.log
# Runs ctest with the arguments given, adding its output and its log to the run's records.
run_ctest() {
    local code=0
    ctest --output-on-failure --timeout 300 "$@" | tee -a Testing/ctest-output.txt || code=$?
    cat Testing/Temporary/LastTest.log >>Testing/all-tests.log 2>/dev/null || true
    [ "$code" -eq 0 ] || status=$code
}
if [ $# -gt 0 ]; then
    run_ctest "$@"
else
    # The tests without a real desktop two at a time; those on a real desktop one at a time, as
    # they share the X server and each starts whole desktop sessions.
    run_ctest -j2 -LE desktop
    run_ctest -L desktop
fi

# A skipped test shows as skipped with its reason; with KORVELL_FAIL_ON_SKIP=1 (as in CI, which
# installs everything the tests need) a skip fails the run. Two records: GoogleTest's own lines for
# a case skipped inside a suite, and ctest's list of whole tests that did not run (a shell test
# exiting 77, a test whose program is missing).
skipped=$(awk '/^\[ RUN      \]/ { block = "" } { block = block "\n    " $0 }
               /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { print block }' Testing/all-tests.log)
notRun=$(awk '/^The following tests did not run:/ { on = 1; next } on && /^[[:space:]]+[0-9]+ - / { print "\n    " $0; next } { on = 0 }' \
    Testing/ctest-output.txt)
skipped=$skipped$notRun
if [ -n "$skipped" ]; then
    echo "Skipped tests, with their reasons:$skipped"
    if [ "${KORVELL_FAIL_ON_SKIP:-0}" = 1 ]; then
        echo "tests were skipped, and KORVELL_FAIL_ON_SKIP=1 allows none" >&2
        [ "$status" -ne 0 ] || status=1
    fi
fi
exit "$status"
