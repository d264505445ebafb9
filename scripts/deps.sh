#!/usr/bin/env bash
# Installs the Debian packages the build, the program, the tests and the Debian package need, when
# any is missing. Runs apt-get directly as root, through sudo otherwise.
# scripts/deps.sh --list prints the packages, one a line, and installs nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config       # build tools
    clang-format-15                        # scripts/format.sh: the format, braces included
    qt6-base-dev libgl-dev libxcb1-dev libxcb-randr0-dev  # Qt 6 Widgets, the X11 calls behind capture
    fonts-dejavu-core fonts-liberation2    # the fonts the window's classic faces map to
    libgtest-dev libgmock-dev              # unit and window tests
    libbenchmark-dev                       # benchmarks
    clang libclang-rt-14-dev               # fuzz targets: libFuzzer, ASan and UBSan runtimes
    libchm-bin                             # reads Help.chm back in the help document test
    gimp-data                              # GIMP's own palettes, imported by the korvell-code tests
    xvfb xauth xdotool xclip x11-utils     # desktop tests: X server, real input, real clipboard
    procps                                 # desktop tests: pgrep finds the pick's processes left running
    openbox                                # desktop tests: a window manager gives dialogs the keyboard
    xcompmgr                               # desktop tests: a compositing manager under the pick
    x11-xserver-utils dbus-daemon weston qt6-wayland  # capture tests: two monitors (xrandr), the portal's bus, Wayland
    at-spi2-core dbus python3-minimal python3-pyatspi  # desktop tests: the accessibility bus and a client reading it (/usr/bin/python3)
    sway swaybg xwayland grim wtype wl-clipboard slurp  # real Wayland desktop tests: compositor, background, X clients, input, screenshots
    xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk pipewire-bin  # its real portal (-wlr needs PipeWire, -gtk the Access dialog)
    kwin-wayland xdg-desktop-portal-kde    # KDE Plasma desktop tests: KWin on a virtual output and its real portal,
    plasma-workspace qtwayland5 qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-layouts  # without which -kde crashes on its first Screenshot
    gnome-shell xdg-desktop-portal-gnome dconf-service dconf-cli  # real GNOME desktop tests: GNOME Shell as a headless compositor, its portal backend, its settings (loaded with dconf)
    libglib2.0-bin                         # gdbus: the desktop sessions ask their session bus through it
    dbus-bin                               # dbus-monitor: the desktop tests count the screenshots asked of the desktop
    libwayland-dev                         # wayland-scanner and the client library: the clipboard keeper, the tests' virtual pointer
    desktop-file-utils appstream man-db    # install test: validators of the desktop entry, AppStream, man pages
    dpkg-dev file binutils                 # the .deb: dpkg-shlibdeps, which needs file; strip
)

if [ "${1:-}" = --list ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
