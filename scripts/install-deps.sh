#!/usr/bin/env bash
# Installs the Debian 12 packages Lapout needs that are missing on this
# machine. Uses sudo when not root. Safe to run again: it installs nothing
# that is already there.
#   scripts/install-deps.sh          what building and playing need
#   scripts/install-deps.sh --test   also what the tests need
#   scripts/install-deps.sh --web    what the web build needs (--web --test: and its tests)
#   scripts/install-deps.sh --package   also what scripts/package.sh needs
#   scripts/install-deps.sh --sounds    also what remaking the sounds and music needs
#                                       (scripts/make_sounds.py, make_music.py)
set -euo pipefail

packages=(build-essential cmake pkg-config nlohmann-json3-dev libsqlite3-dev libenet-dev
          libwebsockets-dev libqrcodegencpp-dev libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev libgl-dev fonts-dejavu-core)
test=0
web=0
package=0
sounds=0
for arg in "$@"; do
    case "$arg" in
        --test) test=1 ;;
        --web) web=1 ;;
        --package) package=1 ;;
        --sounds) sounds=1 ;;
        *) echo "install-deps.sh: unknown option $arg (--test, --web, --package, --sounds)" >&2; exit 2 ;;
    esac
done
if (( web )); then
    # Emscripten brings its own clang and a prebuilt system library cache;
    # python3 serves the page, compressed with gzip and brotli.
    # node-qrcode-generator draws the lobby's QR code on the page.
    packages=(cmake make nlohmann-json3-dev emscripten nodejs python3 brotli node-qrcode-generator)
    # npm comes with nodesource's Node.js; Debian's own nodejs needs the
    # separate package (which conflicts with nodesource's, so only then).
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    # The browser test drives Debian's chromium; the fonts draw the page's text.
    # The online room test puts a desktop window beside the Node runner: xvfb,
    # xauth and a software GL driver let it open one (SDL's dummy audio
    # driver is built in).
    if (( test )); then packages+=(chromium fonts-dejavu-core xvfb xauth libgl1-mesa-dri); fi
elif (( test )); then
    # xvfb and a software GL driver let the desktop smoke test open a window;
    # help2man writes the man page that the install test looks for; python3
    # checks the level files against scripts/make_levels.py.
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri imagemagick help2man
               python3)
fi
if (( package && ! web )); then
    # help2man writes the man page from --help; dpkg-shlibdeps (dpkg-dev)
    # and file find the package's library dependencies; the validators check
    # the desktop entry and the AppStream file; librsvg2-bin renders the
    # icon's PNG sizes; debootstrap makes the bare Debian root the package
    # is tried in.
    packages+=(help2man dpkg-dev file desktop-file-utils appstream librsvg2-bin debootstrap)
fi

# The committed clips are Ogg Vorbis made by oggenc; only remaking them needs it.
if (( sounds )); then packages+=(python3 vorbis-tools); fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
run_root=()
if [[ $(id -u) -ne 0 ]]; then
    run_root=(sudo)
fi
"${run_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${run_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
