#!/usr/bin/env bash
# Installs a build tree into a temporary DESTDIR and checks what a user's machine would get.
#
#   install_test.sh layout BUILD_DIR WITH_UI   the installed tree: links, files beside the program,
#                                              desktop entry, metainfo, icons, man pages, validators,
#                                              the installed korvell-code run through its link
#   install_test.sh start BUILD_DIR WITH_UI    the installed program started from bin/ on $DISPLAY
#
# WITH_UI is 1 when the desktop program is built. Exits 77 (skipped) when a mode cannot run here.
set -uo pipefail

mode=${1:?mode}
build=$(cd "${2:?build folder}" && pwd)
withUi=${3:?with ui}
sourceDir=$(cd "$(dirname "$0")/../.." && pwd)
appId=org.korvell.ColorPicker
programDir=lib/korvell-color-picker

work=$(mktemp -d "${TMPDIR:-/tmp}/korvell-install.XXXXXX")
guiPid=
cleanup() {
    [ -n "$guiPid" ] && kill "$guiPid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
note() { echo "-- $*"; }
# A check that cannot run for want of a program: a note here, a failure where no skip is allowed.
missing_tool() {
    if [ "${KORVELL_FAIL_ON_SKIP:-0}" = 1 ]; then
        fail "$1 is not installed (Debian package $2), and KORVELL_FAIL_ON_SKIP=1 allows no skip"
    else
        note "SKIPPED $1: not installed (Debian package $2)"
    fi
}

# cmake --install DESTDIR PREFIX: the install log is shown only when it fails.
install_tree() {
    if ! DESTDIR=$1 cmake --install "$build" --prefix "$2" >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        echo "FAIL: cmake --install (DESTDIR=$1, prefix $2)" >&2
        exit 1
    fi
}

programs=(korvell-code)
[ "$withUi" = 1 ] && programs+=(korvell-color-picker)

# A link in bin/ must be relative (it survives DESTDIR and packaging) and end at the real program
# in the program folder, so the program finds its files beside itself.
check_links() {
    local root=$1 program link
    for program in "${programs[@]}"; do
        link=$root/bin/$program
        if [ ! -L "$link" ]; then
            fail "bin/$program is not a link"
            continue
        fi
        [ "$(readlink "$link")" = "../$programDir/$program" ] ||
            fail "bin/$program points to '$(readlink "$link")', not ../$programDir/$program"
        [ "$(readlink -f "$link")" = "$(readlink -f "$root/$programDir/$program")" ] ||
            fail "bin/$program does not resolve to $programDir/$program"
        [ -f "$root/$programDir/$program" ] && [ ! -L "$root/$programDir/$program" ] &&
            [ -x "$root/$programDir/$program" ] ||
            fail "$programDir/$program is not an executable file"
    done
}

# The desktop entry installed under ROOT for the prefix PREFIX: the packaging's, with the program
# named by the full path it has once installed, exactly as the process's executable reads (KWin
# compares the two as they are, so no link), with nothing after it.
check_desktop_entry() {
    local root=$1 prefix=$2
    local desktop=$root/share/applications/$appId.desktop
    local program=$prefix/$programDir/korvell-color-picker
    [ -f "$desktop" ] || {
        fail "desktop entry missing"
        return
    }
    sed "s|@KORVELL_INSTALLED_PROGRAM@|$program|" "$sourceDir/packaging/$appId.desktop.in" |
        cmp -s - "$desktop" || fail "the desktop entry is not the packaging's for $prefix"
    [ "$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop")" = "$program" ] ||
        fail "the desktop entry's Exec is not $program"
    [ -f "$root/$programDir/korvell-color-picker" ] && [ ! -L "$root/$programDir/korvell-color-picker" ] ||
        fail "the desktop entry's Exec is not the program's own file"
}

# Width and height of a PNG from its header (big-endian, bytes 16 to 23).
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

check_layout() {
    install_tree "$work/dest" /usr
    local root=$work/dest/usr
    check_links "$root"

    # The palettes beside the program, byte for byte.
    local pallet="$root/$programDir/Pallets/Windows XP.pal"
    cmp -s "$sourceDir/resources/Pallets/Windows XP.pal" "$pallet" ||
        fail "Pallets/Windows XP.pal missing or different beside the program"

    # Nothing lands outside the places the package owns (no headers or test programs).
    local stray
    stray=$(cd "$work/dest" && find . \( -type f -o -type l \) |
        grep -Ev '^\./usr/(bin/korvell-(code|color-picker)|lib/korvell-color-picker/.+|share/(applications|metainfo)/org\.korvell\.ColorPicker\..+|share/icons/hicolor/[^/]+/apps/org\.korvell\.ColorPicker\.(png|svg)|share/man/man1/korvell-[a-z-]+\.1(\.gz)?)$')
    [ -z "$stray" ] || fail "files outside the expected layout:"$'\n'"$stray"

    if [ "$withUi" = 1 ]; then
        local desktop=$root/share/applications/$appId.desktop
        local metainfo=$root/share/metainfo/$appId.metainfo.xml
        check_desktop_entry "$root" /usr
        cmp -s "$sourceDir/packaging/$appId.metainfo.xml" "$metainfo" || fail "metainfo missing"

        # Each of the entry's actions starts a program that is installed, under the icon name
        # the icons carry.
        local exec icon
        for exec in $(sed -n 's/^Exec=\([^/ ][^ ]*\).*/\1/p' "$desktop"); do
            [ -x "$root/bin/$exec" ] || fail "Exec '$exec' is not installed in bin/"
        done
        # The pick hands the clipboard to the keeper, which it finds beside itself.
        [ -x "$root/lib/korvell-color-picker/korvell-clipboard-keeper" ] ||
            fail "the clipboard keeper is not installed beside the program"
        icon=$(sed -n 's/^Icon=//p' "$desktop")
        [ "$icon" = "$appId" ] || fail "Icon is '$icon', not $appId"
        grep -q "<launchable type=\"desktop-id\">$appId.desktop</launchable>" "$metainfo" ||
            fail "metainfo does not launch $appId.desktop"
        local binary
        for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
            [ -x "$root/bin/$binary" ] || fail "metainfo provides '$binary', not installed in bin/"
        done

        if command -v desktop-file-validate >/dev/null; then
            desktop-file-validate "$desktop" || fail "desktop-file-validate"
        else
            missing_tool desktop-file-validate desktop-file-utils
        fi
        if command -v appstreamcli >/dev/null; then
            appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
        else
            missing_tool appstreamcli appstream
        fi

        # Every generated icon is installed under its size, and a PNG's pixels match its folder.
        local iconDir=$sourceDir/resources/artwork/icons found=0 source size target
        for source in "$iconDir"/*/"$appId".png; do
            [ -f "$source" ] || continue
            found=$((found + 1))
            size=$(basename "$(dirname "$source")") # 48 or 48x48
            size=${size%%x*}
            target=$root/share/icons/hicolor/${size}x${size}/apps/$appId.png
            cmp -s "$source" "$target" || {
                fail "icon $size missing from share/icons/hicolor/${size}x${size}/apps"
                continue
            }
            [ "$(png_size "$target")" = "${size}x${size}" ] ||
                fail "icon in ${size}x${size} is $(png_size "$target")"
        done
        if [ -f "$iconDir/scalable/$appId.svg" ]; then
            found=$((found + 1))
            cmp -s "$iconDir/scalable/$appId.svg" "$root/share/icons/hicolor/scalable/apps/$appId.svg" ||
                fail "scalable icon missing"
        fi
        [ "$found" -gt 0 ] || note "no icons generated yet in resources/artwork/icons: none checked"
    fi

    # Man pages, compressed or plain, same text as their sources, rendering without warnings.
    local page name installed text
    for page in "$sourceDir"/docs/man/*.1; do
        [ -f "$page" ] || continue
        name=$(basename "$page")
        installed=$root/share/man/man1/$name
        if [ -f "$installed.gz" ]; then
            text=$(gzip -dc "$installed.gz")
            installed=$installed.gz
        elif [ -f "$installed" ]; then
            text=$(cat "$installed")
        else
            fail "man page $name not installed"
            continue
        fi
        [ "$text" = "$(cat "$page")" ] || fail "installed $name differs from docs/man/$name"
        if command -v man >/dev/null; then
            local warnings
            warnings=$(MANWIDTH=80 man --warnings -l "$installed" 2>&1 >/dev/null)
            [ -z "$warnings" ] || fail "man page $name renders with warnings:"$'\n'"$warnings"
        else
            missing_tool man man-db
        fi
    done

    # The installed korvell-code, run through its link from elsewhere, reads the palette that
    # lies beside the program and answers with the project's version.
    local out version
    out=$(cd / && "$root/bin/korvell-code" --palette "$pallet" 2>&1) ||
        fail "installed korvell-code --palette failed: $out"
    [ "$(grep -o '#[0-9A-F]\{6\}' <<<"$out" | wc -l)" -eq 45 ] ||
        fail "installed korvell-code --palette did not print 45 colours: $out"
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    out=$(cd / && "$root/bin/korvell-code" --version 2>&1) || fail "korvell-code --version failed"
    [[ "$out" == *"$version"* ]] || fail "korvell-code --version says '$out', not $version"

    # Installing again over the same tree keeps the links (the package manager's upgrade path
    # does the same).
    install_tree "$work/dest" /usr
    check_links "$root"

    # A plain prefix without DESTDIR, as `cmake --install build --prefix ~/.local` does.
    install_tree "" "$work/prefix"
    check_links "$work/prefix"
    "$work/prefix/bin/korvell-code" --help >/dev/null || fail "korvell-code --help in a plain prefix"
    if [ "$withUi" = 1 ]; then
        check_desktop_entry "$work/prefix" "$work/prefix"
    fi
}

check_start() {
    if [ "$withUi" != 1 ]; then
        echo "SKIPPED: the desktop program is not built"
        exit 77
    fi
    if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null || ! command -v xwininfo >/dev/null; then
        echo "SKIPPED: needs DISPLAY, xdotool and xwininfo (scripts/test.sh starts Xvfb)"
        exit 77
    fi
    install_tree "$work/dest" /usr
    local root=$work/dest/usr
    mkdir -m 700 "$work/runtime"
    (cd / && XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb exec "$root/bin/korvell-color-picker") \
        >"$work/gui.log" 2>&1 &
    guiPid=$!

    local windows=""
    for _ in $(seq 150); do
        windows=$(xdotool search --onlyvisible --pid "$guiPid" 2>/dev/null)
        [ -n "$windows" ] && break
        kill -0 "$guiPid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$windows" ] || fail "the installed program showed no window within 15 s"

    # Past the start sequence: the program is still running and shows only its big windows (the
    # splash, the main window), no message box such as the missing default palette's warning.
    sleep 2
    kill -0 "$guiPid" 2>/dev/null || fail "the installed program ended during its start"
    local window width height
    for window in $(xdotool search --onlyvisible --pid "$guiPid" 2>/dev/null); do
        width=$(xwininfo -id "$window" | sed -n 's/^ *Width: //p')
        height=$(xwininfo -id "$window" | sed -n 's/^ *Height: //p')
        note "window $(xwininfo -id "$window" | sed -n 's/^xwininfo: Window id: [^ ]* //p') ${width}x${height}"
        if [ "$width" -lt 450 ] || [ "$height" -lt 250 ]; then
            fail "a small window (${width}x${height}) came up during the start: a message box?"
        fi
    done
    [ "$failures" -eq 0 ] || cat "$work/gui.log" >&2
}

case $mode in
    layout) check_layout ;;
    start) check_start ;;
    *)
        echo "unknown mode '$mode'" >&2
        exit 2
        ;;
esac

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install checks passed ($mode)"
