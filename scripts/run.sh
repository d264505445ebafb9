#!/usr/bin/env bash
# Builds the program (and its command-line companion) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
KORVELL_TARGETS="korvell-color-picker korvell-code" "$root/scripts/build.sh" "$root/build"
exec "$root/build/bin/korvell-color-picker" "$@"
