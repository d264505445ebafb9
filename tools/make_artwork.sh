#!/usr/bin/env bash
# Redraws the program's pictures in resources/artwork from the drawing code in tools/artwork.
#
#   tools/make_artwork.sh [--check] [BUILD_DIR]
#
# BUILD_DIR defaults to build-artwork beside the sources. The pictures are committed; the same
# code, Qt and font packages give the same bytes. --check draws into a temporary folder and fails
# when any committed picture differs from what the code draws.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
build=${1:-$root/build-artwork}

# The generator needs Qt's Svg module and the Lato faces beyond the program's own packages.
"$root/scripts/deps.sh"
missing=()
for p in qt6-svg-dev fonts-lato; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" >/dev/null
else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target korvell-artwork

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$build/tools/artwork/korvell-artwork" "$out" >/dev/null

if [ "$check" -eq 1 ]; then
    status=0
    while IFS= read -r file; do
        if ! cmp -s "$out/$file" "$root/resources/artwork/$file"; then
            echo "differs from its drawing code: resources/artwork/$file"
            status=1
        fi
    done < <(cd "$out" && find . -type f | sed 's|^\./||' | sort)
    [ "$status" -eq 0 ] && echo "resources/artwork matches its drawing code"
    exit "$status"
fi

cp -R "$out"/. "$root/resources/artwork/"
(cd "$out" && find . -type f | sed 's|^\./|resources/artwork/|' | sort)
