#!/usr/bin/env bash
# Builds the Debian package of Lapout from a release build:
#   scripts/package.sh                    build/package/lapout_<version>_<arch>.deb
#   scripts/package.sh --check-bare-root  then installs it with apt-get in a
#       bare Debian 12 root (debootstrap, chroot; needs root, the network and a
#       few minutes) and plays a headless race there
# Installs what it needs through scripts/install-deps.sh --package.
# LAPOUT_BARE_ROOT_DIR (default /tmp/lapout-bare-root) holds the debootstrapped
# root, kept pristine between runs and copied for each check.
set -euo pipefail
cd "$(dirname "$0")/.."
check_bare_root=0
for arg in "$@"; do
    case "$arg" in
        --check-bare-root) check_bare_root=1 ;;
        *) echo "package.sh: unknown option $arg (--check-bare-root)" >&2; exit 2 ;;
    esac
done

scripts/install-deps.sh --package
# A release build of its own without the tests and benchmarks, so that
# packaging needs neither their libraries nor their build time, and
# build/release keeps its tests for `ctest --preset release`.
build=build/package
cmake --preset release -B "$build" -DLAPOUT_BUILD_TESTS=OFF -DLAPOUT_BUILD_BENCH=OFF >/dev/null
# Only what the package holds: install builds nothing (cmake/Install.cmake).
cmake --build "$build" -j"${LAPOUT_JOBS:-$(nproc)}" --target lapout lapout_man

# What the package will hold, staged and checked before it is packed.
stage="$(mktemp -d "${TMPDIR:-/tmp}/lapout-stage.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
desktop_entry="$(basename "$stage"/usr/share/applications/*.desktop)"
metainfo="$(basename "$stage"/usr/share/metainfo/*.metainfo.xml)"
desktop-file-validate "$stage/usr/share/applications/$desktop_entry"
appstreamcli validate --no-net "$stage/usr/share/metainfo/$metainfo"
version="$("$stage/usr/bin/lapout" --version | awk '{ print $2 }')"
grep -q "<release version=\"$version\"" "$stage/usr/share/metainfo/$metainfo" || {
    echo "package.sh: dist/linux/lapout.metainfo.xml.in has no release entry for version $version" >&2
    exit 1
}

(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/lapout_"$version"_*.deb)"
echo "$deb: $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Depends Recommends Installed-Size

if (( ! check_bare_root )); then exit 0; fi

# The bare root: Debian 12's minimal base (apt and the essential packages,
# nothing more), from the mirror this machine's apt uses.
if [[ $(id -u) -ne 0 ]]; then
    echo "package.sh: --check-bare-root needs root (debootstrap, mount, chroot)" >&2
    exit 1
fi
mirror="$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p; s/^deb  *\(\[[^]]*\] *\)\{0,1\}\(http[^ ]*\) *bookworm .*/\2/p' \
    /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null | grep -v security | grep -m1 debian || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
base="${LAPOUT_BARE_ROOT_DIR:-/tmp/lapout-bare-root}"
if [[ ! -x "$base/pristine/usr/bin/apt-get" ]]; then
    rm -rf "$base/pristine"
    mkdir -p "$base"
    echo "debootstrap bookworm from $mirror into $base/pristine"
    debootstrap --variant=minbase bookworm "$base/pristine" "$mirror" >"$base/debootstrap.log"
fi
root="$base/root"
# A run stopped midway may have left its mounts behind: never delete through them.
for mounted in "$root/dev/pts" "$root/proc"; do
    if mountpoint -q "$mounted"; then umount "$mounted"; fi
done
rm -rf --one-file-system "$root"
cp -a "$base/pristine" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"; rm -rf "$stage"' EXIT
mount -t devpts -o newinstance devpts "$root/dev/pts"
trap 'umount "$root/dev/pts"; umount "$root/proc"; rm -rf "$stage"' EXIT
inside() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
inside apt-get update -qq
echo "apt-get install ./$(basename "$deb") in the bare root ($base/apt.log):"
inside sh -c 'cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./lapout_*.deb' >"$base/apt.log"
echo "$(grep -c '^Setting up' "$base/apt.log") packages set up, lapout among them: $(inside dpkg-query -W lapout)"
echo "lapout --version:"
inside lapout --version
echo "lapout --headless --races 1:"
inside lapout --headless --races 1
echo "desktop-file-validate /usr/share/applications/$desktop_entry:"
desktop-file-validate "$root/usr/share/applications/$desktop_entry" && echo "valid"
echo "appstreamcli validate /usr/share/metainfo/$metainfo:"
appstreamcli validate --no-net "$root/usr/share/metainfo/$metainfo"
# The window too, in a virtual display (the one thing added to the root): the
# libraries SDL opens at run time and the font are not seen by dpkg-shlibdeps.
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth \
    >"$base/apt-xvfb.log"
inside env LAPOUT_SCRIPT="wait 1; shot /tmp/menu.ppm; quit" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x720x24" lapout --data-dir /tmp/saves
[[ -s "$root/tmp/menu.ppm" ]] || { echo "package.sh: the window drew no menu picture" >&2; exit 1; }
echo "the window opened and drew the menu ($(stat -c %s "$root/tmp/menu.ppm") bytes of picture)"
echo "the bare Debian 12 root installs and plays $(basename "$deb")"
