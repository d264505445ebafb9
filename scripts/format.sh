#!/usr/bin/env bash
# Formats every C and C++ file the repository holds with .clang-format, and puts braces around
# every one-line body ("braces always"): scripts/format.sh. With --check it changes nothing and
# fails, naming the files, when one is not formatted so (CI runs that).
#
# Inserting braces needs clang-format 15; Debian 12's default clang-format is 14, which refuses
# the option, so .clang-format leaves it out for editors and it is added here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

formatter=$(command -v clang-format-15) || {
    echo "scripts/format.sh needs clang-format-15 (scripts/deps.sh installs it)" >&2
    exit 1
}
style=$(mktemp)
trap 'rm -f "$style"' EXIT
{ cat .clang-format; echo "InsertBraces: true"; } > "$style"

mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
    "$formatter" --style="file:$style" --dry-run --Werror "${files[@]}"
else
    "$formatter" --style="file:$style" -i "${files[@]}"
fi
