#!/usr/bin/env bash
# Unpacks a root of Debian's ARM packages into a folder, for one of three
# uses:
#
#   bash tools/arm-root.sh DIR
#       the armel development root that the ARM build compiles against and
#       runs in under qemu-arm: Debian 12's armel SDL 1.2.15 (the original
#       library, not sdl12-compat), SDL_image, SDL_mixer, SDL_gfx, stb,
#       GoogleTest, zlib and Google Benchmark with their -dev packages, and
#       every library they load
#   bash tools/arm-root.sh --arch arm64|armhf DIR
#       what the handheld build takes from Debian 12 (tools/handheld.sh):
#       sdl12-compat, Debian's SDL_image and SDL_gfx with their -dev
#       packages, and stb's headers, each without its dependencies
#   bash tools/arm-root.sh --arch arm64|armhf --firmware DIR
#       a stand-in for a handheld's firmware, from Debian 11 (glibc 2.31,
#       SDL2 2.0.14): libc, libstdc++, libgcc_s and SDL2 with every library
#       they load
#
# Download and extract only (apt-get download + dpkg -x): nothing is
# installed into the system. For armel the one change to the machine is
# dpkg's armel architecture and its package lists, added when missing (that
# needs root); arm64 and armhf use an APT configuration of their own in
# DIR/.apt (tools/private-apt.sh) and change nothing on the machine.
# Safe to run again: a complete root whose package versions still match the
# archive is left as it is; the .deb files are kept in DIR/.debs.
#
# The root counts as complete only once DIR/.arm-root-complete exists, which
# is written last; the toolchain files and tools/handheld.sh check for it.
set -euo pipefail

usage="usage: bash tools/arm-root.sh [--arch armel|arm64|armhf] [--firmware] DIR   (unpacks a root of Debian's ARM packages into DIR)"
fail() {
    echo "arm-root: $*" >&2
    exit 1
}

root=""
arch=armel
firmware=0
while [ $# -gt 0 ]; do
    arg="$1"
    shift
    case "$arg" in
    -h | --help)
        echo "$usage"
        exit 0
        ;;
    --arch)
        [ $# -gt 0 ] || { echo "arm-root: --arch needs armel, arm64 or armhf; $usage" >&2; exit 2; }
        arch="$1"
        shift
        case "$arch" in
        armel | arm64 | armhf) ;;
        *) echo "arm-root: no architecture $arch (armel, arm64 or armhf); $usage" >&2; exit 2 ;;
        esac
        ;;
    --firmware) firmware=1 ;;
    -*)
        echo "arm-root: unknown option $arg; $usage" >&2
        exit 2
        ;;
    *)
        if [ -n "$root" ]; then
            echo "arm-root: one folder only, not also $arg; $usage" >&2
            exit 2
        fi
        root="$arg"
        ;;
    esac
done
if [ -z "$root" ]; then
    echo "arm-root: no folder given; $usage" >&2
    exit 2
fi
if [ "$firmware" = 1 ] && [ "$arch" = armel ]; then
    echo "arm-root: --firmware is for arm64 and armhf; $usage" >&2
    exit 2
fi

mkdir -p "$root" 2>/dev/null || fail "cannot create the folder $root"
root="$(cd "$root" && pwd)"
{ : >"$root/.write-test" && rm -f "$root/.write-test"; } 2>/dev/null || fail "cannot write to the folder $root"

for tool in apt-get apt-cache dpkg flock; do
    command -v "$tool" >/dev/null || fail "$tool not found: this script needs Debian's package tools"
done

# One run at a time per root (tools/test.sh and bench/arm/measure.sh both
# call this script).
exec 9>"$root/.lock"
flock 9

stamp="$root/.arm-root-complete"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# What the root holds. The -dev packages are taken as they are, without
# their own dependencies (other -dev packages, which the project's headers
# never reach); the libraries are taken with everything they load.
if [ "$arch" = armel ]; then
    dev_packages=(
        libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
        libstb-dev libgtest-dev zlib1g-dev libbenchmark-dev
    )
    runtime_packages=(
        libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 libsdl-gfx1.2-5
        libstb0 zlib1g libbenchmark1debian libstdc++6 libgcc-s1 libc6
    )
    probe=libsdl1.2debian
elif [ "$firmware" = 0 ]; then
    # The handheld build links its own libraries; from Debian it takes the
    # headers, sdl12-compat's library (which it ships with lowered version
    # needs), Debian's SDL_image (which the tests show it must not ship)
    # and SDL_gfx (for bench/arm's cost program, never shipped).
    dev_packages=(
        libsdl1.2-compat libsdl1.2-compat-dev libsdl-image1.2 libsdl-image1.2-dev libstb-dev
        libsdl-gfx1.2-5 libsdl-gfx1.2-dev
    )
    runtime_packages=()
    probe=libsdl1.2-compat
else
    # What every firmware the package is meant for supplies: the C and C++
    # runtimes and SDL2.
    dev_packages=()
    runtime_packages=(libc6 libstdc++6 libgcc-s1 libsdl2-2.0-0)
    probe=libsdl2-2.0-0
fi

if [ "$arch" = armel ]; then
    # dpkg's armel architecture and its package lists.
    if ! dpkg --print-foreign-architectures | grep -qx armel; then
        $sudo dpkg --add-architecture armel 2>/dev/null ||
            fail "cannot add dpkg's armel architecture: run as root, or run 'dpkg --add-architecture armel' as root first"
    fi
    if ! apt-cache show --no-all-versions libsdl1.2debian:armel >/dev/null 2>&1; then
        log="$(mktemp)"
        if ! $sudo apt-get update -o DPkg::Lock::Timeout=600 >"$log" 2>&1 ||
            ! apt-cache show --no-all-versions libsdl1.2debian:armel >/dev/null 2>&1; then
            reason="$(grep -m1 -E '^(E|W|Err):' "$log" || true)"
            rm -f "$log"
            fail "cannot read the armel package lists from the package archive (no network?)${reason:+: $reason}"
        fi
        rm -f "$log"
    fi
else
    # Debian 12 for building, Debian 11 for the firmware, through APT's own
    # configuration in the root.
    # The build's root also gives tools/handheld-libs.sh its source packages.
    suite=bookworm with_sources=sources
    [ "$firmware" = 0 ] || suite=bullseye with_sources=
    source "$(dirname "$0")/private-apt.sh"
    if ! private_apt "$root/.apt" "$suite" "$arch" $with_sources ||
        ! apt-cache show --no-all-versions "$probe:$arch" >/dev/null 2>&1; then
        reason="$(grep -m1 -E '^(E|W|Err):' "$root/.apt/update.log" 2>/dev/null || true)"
        fail "cannot read Debian's $suite $arch package lists from the package archive (no network?)${reason:+: $reason}"
    fi
fi
# Never taken: package tools, soundfonts (MIDI data no test plays), and
# (as a dependency) sdl12-compat, which ships a libSDL-1.2.so.0 of its own.
excluded="^(dpkg|tar|install-info|sysvinit-utils|lsb-base|libsdl1\\.2-compat.*|.*soundfont.*)(:$arch)?\$"

# Every package, as NAME:ARCH (or NAME for architecture-independent data),
# with the version the archive offers now. Of each dependency the first
# alternative that is a real package and not excluded is taken; a virtual
# package stands for its first provider. In apt-cache's listing an
# alternative group is a run of lines of which all but the last start with
# '|'; a provider is indented under the virtual name. One apt-cache call for
# the whole tree (each call reads the whole package cache).
resolve() {
    local roots=() wanted=() p
    for p in "${runtime_packages[@]}"; do roots+=("$p:$arch"); done
    mapfile -t wanted < <(
        [ ${#roots[@]} -gt 0 ] && apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
            --no-replaces --no-enhances "${roots[@]}" 2>/dev/null |
            awk -v excluded="$excluded" -v roots="${roots[*]}" '
                function finish() {
                    if (grouped && chosen != "") needs[package] = needs[package] " " chosen
                    chosen = ""; grouped = 0
                }
                function offer(name) {
                    if (chosen == "" && name !~ excluded) chosen = name
                }
                /^[^ ]/ { finish(); continuing = 0; package = $1; next }
                /^ [ |](Pre)?Depends: / {
                    if (!continuing) finish()
                    grouped = 1
                    continuing = substr($0, 2, 1) == "|"
                    virtual = $2 ~ /^</
                    if (!virtual) offer($2)
                    next
                }
                /^    / { if (virtual) offer($1); next }
                END {
                    finish()
                    n = split(roots, queue, " ")
                    for (i = 1; i <= n; i++) seen[queue[i]] = 1
                    for (i = 1; i <= n; i++) {
                        print queue[i]
                        m = split(needs[queue[i]], next_ones, " ")
                        for (j = 1; j <= m; j++) {
                            if (!(next_ones[j] in seen)) { seen[next_ones[j]] = 1; queue[++n] = next_ones[j] }
                        }
                    }
                }'
        for p in "${dev_packages[@]}"; do echo "$p:$arch"; done
    )
    # One line NAME=VERSION each; apt-cache answers for all at once.
    apt-cache show --no-all-versions "${wanted[@]}" 2>/dev/null | awk '
        /^Package: / { name = $2 }
        /^Architecture: / { arch = $2 }
        /^Version: / { version = $2 }
        /^$/ && name != "" { print name (arch == "all" ? "" : ":" arch) "=" version; name = "" }
        END { if (name != "") print name (arch == "all" ? "" : ":" arch) "=" version }
    ' | sort -u
}

wanted="$(resolve)"
names_found="$(sed 's/=.*//' <<<"$wanted")"
for p in "${dev_packages[@]}" "${runtime_packages[@]}"; do
    grep -qx "$p:$arch" <<<"$names_found" || fail "the package archive has no $p:$arch"
done
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    echo "arm-root: $root is complete ($(wc -l <<<"$wanted") packages)"
    exit 0
fi

# From here on the root is being made: it must not look complete.
rm -f "$stamp"
debs="$root/.debs"
mkdir -p "$debs"

# The file name apt-get download gives a package: NAME_VERSION_ARCH.deb, with
# the epoch's colon written %3a.
deb_file() {
    local name="${1%%=*}" version="${1#*=}"
    name="${name%:"$arch"}"
    local file_arch="$arch"
    [[ "${1%%=*}" == *:"$arch" ]] || file_arch=all
    echo "$debs/${name}_${version/:/%3a}_$file_arch.deb"
}

missing=()
while IFS= read -r entry; do
    [ -f "$(deb_file "$entry")" ] || missing+=("$entry")
done <<<"$wanted"
if [ ${#missing[@]} -gt 0 ]; then
    echo "arm-root: downloading ${#missing[@]} packages into $debs"
    log="$(mktemp)"
    if ! (cd "$debs" && apt-get download "${missing[@]}") >"$log" 2>&1; then
        # apt's first failure: "Err:N URL SUITE ARCH NAME ARCH VERSION", then
        # the reason on the next line.
        failed="$(awk '/^Err:/ { print $(NF - 2); exit }' "$log")"
        reason="$(awk 'found { sub(/^ +/, ""); print; exit } /^Err:/ { found = 1 }' "$log")"
        [ -n "$reason" ] || reason="$(grep -m1 '^E: ' "$log" | sed 's/^E: //' || true)"
        rm -f "$log"
        fail "cannot download ${failed:-the packages} from the package archive (no network?): $reason"
    fi
    rm -f "$log"
fi

echo "arm-root: unpacking into $root"
while IFS= read -r entry; do
    file="$(deb_file "$entry")"
    [ -f "$file" ] || fail "cannot download ${entry%%=*}: apt-get left no $file"
    dpkg -x "$file" "$root" || fail "cannot unpack $file into $root"
done <<<"$wanted"

# Absolute links (libz.so -> /lib/arm-linux-gnueabi/...) would point into the
# host's own folders: make them relative, inside the root.
find "$root" -path "$debs" -prune -o -type l -lname '/*' -print | while IFS= read -r link; do
    target="$(readlink "$link")"
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
done

# Written last: from now on the root is complete.
printf '%s\n' "$wanted" >"$stamp.new"
mv -f "$stamp.new" "$stamp"
echo "arm-root: $root is complete ($(wc -l <<<"$wanted") packages)"
