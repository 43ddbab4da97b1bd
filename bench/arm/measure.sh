#!/usr/bin/env bash
# Instructions per update of the game's heavy cases on the console's CPU
# (ARMv4T, software floating point), counted under qemu-arm by an external
# counting tool. Run by hand; the tests never run it.
#
#   bash bench/arm/measure.sh [--profile | --x86] [CASE[=N] ...]
#
# With no CASE, every case of bench/arm/LogicCost.cpp at its default N.
# Each case runs twice, at 0 and at N units; the difference over N is the
# cost of one unit. The counts repeat exactly from run to run.
#   --profile  adds, per case, the symbols that take the most instructions
#              per unit: the soft-float helpers are the __aeabi_* and
#              __*sf*/__*df* names; "?" is code without a symbol (SDL, libc)
#   --x86      counts a native x86-64 build with valgrind instead, for
#              comparison with hardware floating point
#
# Environment:
#   ARMCOUNT       armcount.sh, the counting tool, which is not part of this
#                  repository; default: shared/tools/armcount/armcount.sh
#                  in the folder that holds this repository, if it is there
#   ARMEL_SYSROOT  Debian's armel SDL 1.2 libraries unpacked by the tool's
#                  armel-sysroot.sh (default ${TMPDIR:-/tmp}/armel-sysroot);
#                  made when missing, which adds dpkg's armel architecture
#   ORV_ASSETS     folder holding texture1.png and background.png (default
#                  build/game); without them a generated sheet stands in
#
# Needs g++-arm-linux-gnueabi and qemu-user (valgrind for --x86), installed
# with apt-get when run as root and named otherwise.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
source_file="$here/LogicCost.cpp"
budget=3200000  # cycles per update: 200 MHz x 16 ms

mode=arm
case "${1:-}" in
--profile) mode=profile; shift ;;
--x86) mode=x86; shift ;;
esac

# Default units per case. The work of an update varies (volleys, the march,
# the shot), so the figure is an average over N; the bullet cases stay short
# enough that the list is still close to full at the end.
default_units() {
    case "$1" in
    bullets | play) echo 20 ;;
    play-frame | title-frame | backdrop | backdrop-gfx | empty-present | sprites | faded-sprites) echo 10 ;;
    clear-frame | burst-frame) echo 10 ;;
    first-level | title) echo 60 ;;
    debris | debris-gfx) echo 100 ;;
    *) echo 10 ;;
    esac
}

armcount="${ARMCOUNT:-$repo/../shared/tools/armcount/armcount.sh}"
if [ ! -x "$armcount" ]; then
    echo "measure: armcount.sh not found at $armcount; set ARMCOUNT=/path/to/armcount.sh" >&2
    exit 3
fi

missing=()
command -v arm-linux-gnueabi-g++ >/dev/null || missing+=(g++-arm-linux-gnueabi)
command -v qemu-arm >/dev/null || missing+=(qemu-user)
[ "$mode" = x86 ] && ! command -v valgrind >/dev/null && missing+=(valgrind)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "measure: install first (as root): apt-get install ${missing[*]}" >&2
        exit 3
    fi
fi

sysroot="${ARMEL_SYSROOT:-${TMPDIR:-/tmp}/armel-sysroot}"
libs="$sysroot/usr/lib/arm-linux-gnueabi"
if [ "$mode" != x86 ] && [ ! -e "$libs/libSDL-1.2.so.0" ]; then
    sh "$(dirname "$armcount")/armel-sysroot.sh" "$sysroot" >&2
fi

# A private build cache: armcount keys its cache on the one source file, and
# that file only includes the game's sources.
cache="$(mktemp -d)"
trap 'rm -rf "$cache"' EXIT

assets="${ORV_ASSETS:-$repo/build/game}"
if [ ! -f "$assets/texture1.png" ]; then
    echo "measure: no texture1.png in $assets; a generated sheet stands in" >&2
    assets="$cache/no-assets"
    mkdir "$assets"
fi

includes=""
for d in app platform objects game/flow game/player game/convoy game/bullets game/scenery; do
    includes="$includes -I$repo/src/$d"
done
export ARMCOUNT_SYSROOT="$sysroot"
export ARMCOUNT_CACHE="$cache"
# As the game builds: C++03, no fused multiply-add. Static libgcc puts the
# soft-float helpers into the program, as on the console, and lets the
# profile name them.
if [ "$mode" = x86 ]; then
    unset ARMCOUNT_SYSROOT
    export ARMCOUNT_CXXFLAGS="-O2 -std=c++03 -ffp-contract=off $includes $(pkg-config --cflags sdl)"
    export ARMCOUNT_X86_LIBS="$(pkg-config --libs sdl SDL_image SDL_mixer SDL_gfx)"
else
    export ARMCOUNT_CXXFLAGS="-O2 -std=c++03 -ffp-contract=off $includes -isystem $sysroot/sdl-include/SDL -isystem $sysroot/sdl-include"
    export ARMCOUNT_LIBS="$libs/libSDL-1.2.so.0 $libs/libSDL_image-1.2.so.0 $libs/libSDL_mixer-1.2.so.0 $libs/libSDL_gfx.so.15 -static-libgcc -static-libstdc++"
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# count CASE N OUT: the instruction count on stdout; the program's own
# output, armcount's notes and the profile go to OUT.
count() {
    local flags=()
    case "$mode" in
    profile) flags=(--profile 400) ;;
    x86) flags=(--x86) ;;
    esac
    (cd "$assets" && "$armcount" "${flags[@]}" "$source_file" "$1" "$2") 2>"$3"
}

# The ARMv5-only instructions armcount saw (Debian's armel libraries are
# built for ARMv5TE; each such instruction takes a few more on ARMv4T).
v5only() {
    awk '/ARMv5-only instructions executed/ { n = $NF } END { print n + 0 }' "$1"
}

cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    cases=(bullets play play-frame clear-frame burst-frame first-level title title-frame backdrop
        backdrop-gfx debris debris-gfx empty-present sprites faded-sprites)
fi

[ "$mode" = x86 ] && echo "x86-64 instructions (native build, hardware floating point)"
printf '%-12s %5s %14s %14s %12s %8s %8s\n' case N "at 0" "at N" "per unit" "of 3.2M" "v5-only"
for request in "${cases[@]}"; do
    name="${request%%=*}"
    units="$(default_units "$name")"
    [ "$request" != "$name" ] && units="${request#*=}"
    if ! grep -q "{\"$name\", " "$source_file"; then
        echo "measure: no case $name" >&2
        exit 2
    fi
    zero="$(count "$name" 0 "$cache/zero.err")" || { cat "$cache/zero.err" >&2; exit 1; }
    full="$(count "$name" "$units" "$cache/full.err")" || { cat "$cache/full.err" >&2; exit 1; }
    # armcount still prints a count when the program fails.
    if grep -q 'program exit status' "$cache/zero.err" "$cache/full.err"; then
        cat "$cache/zero.err" "$cache/full.err" >&2
        exit 1
    fi
    per=$(( (full - zero) / units ))
    v5=$(( ($(v5only "$cache/full.err") - $(v5only "$cache/zero.err")) / units ))
    printf '%-12s %5d %14d %14d %12d %7.1f%% %8d\n' "$name" "$units" "$zero" "$full" "$per" \
        "$(awk -v p="$per" -v b="$budget" 'BEGIN { print 100 * p / b }')" "$v5"
    grep '^LogicCost' "$cache/full.err" | sed 's/^/    /'
    if [ "$mode" = profile ]; then
        # Per-symbol difference between the two runs, per unit, then the
        # share of the library helpers that stand in for missing hardware.
        awk -v n="$units" '
            FNR == NR && /^armcount: +[0-9]+ / { zero[$3] = $2; next }
            /^armcount: +[0-9]+ / { d = ($2 - zero[$3]) / n; if (d >= 1) printf "%12.0f %s\n", d, $3 }
        ' "$cache/zero.err" "$cache/full.err" | sort -rn >"$cache/diff"
        head -20 "$cache/diff" | sed 's/^/    /'
        awk -v p="$per" '
            $2 ~ /^__aeabi_(f|d|cf|cd|[iu]l?2[fd])/ || $2 ~ /^__(fix|float|extend|trunc)/ || $2 ~ /^__[a-z]+[sd]f[0-9]$/ { f += $1; next }
            $2 ~ /^__(aeabi_u?idiv|u?divsi3|u?modsi3)/ { i += $1 }
            END { if (p > 0) printf "    soft-float helpers %d per unit (%.0f%%), integer division %d (%.0f%%)\n", f, 100 * f / p, i, 100 * i / p }
        ' "$cache/diff"
    fi
done
