#!/usr/bin/env bash
# Rewrites the test pictures in tests/data/pictures/ from make_picture_fixtures.cpp, which also
# checks that Qt reads each one back as intended. Run it after changing the program or
# make_picture_fixtures.h, and commit the pictures with them. Needs g++ and Qt 6 (qt6-base-dev).
set -euo pipefail

tools_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out_dir="$tools_dir/../tests/data/pictures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O1 -fPIC -Wall -Wextra -o "$work/make_picture_fixtures" \
    "$tools_dir/make_picture_fixtures.cpp" $(pkg-config --cflags --libs Qt6Gui)
mkdir -p "$out_dir"
QT_QPA_PLATFORM=offscreen "$work/make_picture_fixtures" "$out_dir"
ls -l "$out_dir"
