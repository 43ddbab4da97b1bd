#!/usr/bin/env bash
# usage: bash bench/arm/measure.sh [--profile | --x86] [--cpu CPU] [CASE[=N] ...]
#        bash bench/arm/measure.sh [--profile] [--cpu CPU] [--counts FILE] replay SCRIPT
#
# Instructions per update of the game on the console's CPU (ARMv4T, software
# floating point), counted under qemu-arm by the project's own counter
# (CountPlugin.c). Run by hand; the tests never run it.
#
# With no CASE, every case of LogicCost.cpp at its default N (the program's
# --list names them); N is a whole number from 1 up. Each case runs twice,
# at 0 and at N units; the difference over N is the cost of one unit. The
# counts repeat exactly from run to run.
#   --profile  adds, per case, the symbols that take the most instructions
#              per unit: the soft-float helpers are the __aeabi_* and
#              __*sf*/__*df* names; "?" is code without a symbol (SDL, libc)
#   --x86      counts a native x86-64 build with valgrind instead, for
#              comparison with hardware floating point
#   --cpu CPU  armv4t (the default), or the handheld package's aarch64 or
#              armhf: counts the handheld build (tools/handheld.sh, run when
#              its build is missing) under qemu on its stand-in firmware
#              root, with the package's libraries (sdl12-compat on Debian
#              11's SDL2); v5-only then means nothing and shows as -; or
#              console: the console toolchain's build (tools/console.sh, run
#              when its build is missing) on an ARMv4T core (qemu's ti925t),
#              its soft float libgcc's ARM assembly and its C library newlib
#
# replay SCRIPT replays an input script (the trace tool's format) through the
# real host, input, tick and present of every update, and counts every
# update on its own (ReplayCost.cpp). It ends with the line
#   replay NAME updates N max M at U p999 P median Q
# NAME being the script's name without .script, M the most instructions an
# update took and U the first update that took them, P and Q the 99.9th
# percentile and the median (nearest rank). With --profile it also prints
# the symbols that took the most over the whole run.
#   --counts FILE  writes every update's count to FILE, one a line, update 1
#                  first
#
# The ARM build (cmake/armv4t-linux-gnueabi.cmake) is configured when
# missing and only the programs measured are built. Environment:
#   ORV_ARM_BUILD  the ARM build folder (default build-arm in the repository)
#   ORV_ARM_ROOT   the armel root for a new ARM build (default build-arm-root
#                  in the repository), made by tools/arm-root.sh when missing
#   ORV_HOST_BUILD the desktop build folder for --x86 (default build)
#   ORV_ASSETS     the folder the programs run in, holding texture1.png and
#                  background.png (default: the build's game folder, whose
#                  generated assets are built first; for --cpu aarch64 or
#                  armhf the package's data folder)
#   ORV_HANDHELD_BUILD  the folder tools/handheld.sh builds in, for --cpu
#                  aarch64 or armhf (default build-handheld in the repository)
#   ORV_CONSOLE_BUILD  the console toolchain's build, for --cpu console
#                  (default build-console/build in the repository)
#
# Programs run with a fixed environment, SDL's dummy video driver and no
# audio: qemu-user counts every guest thread into one counter, and SDL's
# audio and timer threads would add their work to the game's.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
budget=3200000 # cycles per update: 200 MHz x 16 ms

usage() {
    sed -n '2,3p' "$0" | sed 's/^# //'
}

mode=arm
cpu=armv4t
counts_file=""
requests=()
while [ $# -gt 0 ]; do
    case "$1" in
    -h | --help)
        sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
        exit 0
        ;;
    --profile) mode=profile ;;
    --x86) mode=x86 ;;
    --cpu)
        [ $# -ge 2 ] || { echo "measure: --cpu needs armv4t, aarch64, armhf or console" >&2; exit 2; }
        case "$2" in
        armv4t | aarch64 | armhf | console) cpu="$2" ;;
        *) echo "measure: no CPU $2 (armv4t, aarch64 or armhf)" >&2; exit 2 ;;
        esac
        shift
        ;;
    --counts)
        [ $# -ge 2 ] || { echo "measure: --counts needs a file" >&2; exit 2; }
        counts_file="$2"
        shift
        ;;
    replay)
        [ $# -ge 2 ] || { echo "measure: replay needs a script" >&2; usage >&2; exit 2; }
        requests+=("replay=$2")
        shift
        ;;
    -*)
        echo "measure: unknown option $1" >&2
        usage >&2
        exit 2
        ;;
    *) requests+=("$1") ;;
    esac
    shift
done

# The cases themselves, and their default N, are the program's (--list);
# their names are checked once it is built.
replays=0
for request in "${requests[@]}"; do
    name="${request%%=*}"
    if [ "$name" = replay ]; then
        replays=$((replays + 1))
        script="${request#replay=}"
        # The replay program says the same, but only after a build.
        if [ ! -f "$script" ] || [ ! -r "$script" ]; then
            echo "measure: $script: cannot read the script" >&2
            exit 2
        fi
    elif [ "$request" != "$name" ] && ! [[ "${request#*=}" =~ ^[1-9][0-9]*$ ]]; then
        echo "measure: $request: N must be a whole number from 1 up" >&2
        exit 2
    fi
done
[ "$mode" = x86 ] && [ "$replays" -gt 0 ] && { echo "measure: --x86 has no replay case" >&2; exit 2; }
[ "$mode" = x86 ] && [ "$cpu" != armv4t ] && { echo "measure: --x86 or --cpu, not both" >&2; exit 2; }
[ -n "$counts_file" ] && [ "$replays" -ne 1 ] && { echo "measure: --counts goes with one replay" >&2; exit 2; }

# --- the programs ----------------------------------------------------------

missing=()
command -v cmake >/dev/null || missing+=(cmake)
if [ "$mode" = x86 ]; then
    command -v valgrind >/dev/null || missing+=(valgrind)
else
    command -v arm-linux-gnueabi-g++ >/dev/null || missing+=(g++-arm-linux-gnueabi)
    command -v qemu-arm >/dev/null || missing+=(qemu-user)
fi
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        bash "$repo/tools/setup.sh"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "measure: install first (as root): bash tools/setup.sh; apt-get install ${missing[*]}" >&2
        exit 3
    fi
fi

targets=(game-assets)
qemu=(qemu-arm -cpu arm926)
nm=arm-linux-gnueabi-nm
if [ "$cpu" = console ]; then
    # The console toolchain's static programs; the package's folder holds
    # the assets.
    build="${ORV_CONSOLE_BUILD:-$repo/build-console/build}"
    [ -f "$build/CMakeCache.txt" ] && [ -d "$repo/build-console/package/orvandelle" ] ||
        bash "$repo/tools/console.sh" >&2
    targets=(count-plugin)
    qemu=(qemu-arm -cpu ti925t)
    ORV_ASSETS="${ORV_ASSETS:-$repo/build-console/package/orvandelle}"
elif [ "$cpu" != armv4t ]; then
    # The handheld build: the package's libraries on the stand-in firmware.
    handheld="${ORV_HANDHELD_BUILD:-$repo/build-handheld}"
    build="$handheld/$cpu"
    [ -f "$build/CMakeCache.txt" ] && [ -d "$handheld/port/orvandelle/orvandelle/data" ] ||
        bash "$repo/tools/handheld.sh" >&2
    targets=(count-plugin)
    if [ "$cpu" = aarch64 ]; then
        qemu=(qemu-aarch64) nm=aarch64-linux-gnu-nm
    else
        qemu=(qemu-arm) nm=arm-linux-gnueabihf-nm
    fi
    # SDL2 2.0.14's udev joystick code crashes at quit where it cannot load
    # libudev (the stand-in has none); the cost programs lack the game's
    # guard against it (packaging/handheld/UdevGuard.c), so it is set here.
    qemu+=(-L "$handheld/firmware-$cpu" -E "LD_LIBRARY_PATH=$handheld/stage-$cpu/lib"
        -E SDL_JOYSTICK_DISABLE_UDEV=1)
    ORV_ASSETS="${ORV_ASSETS:-$handheld/port/orvandelle/orvandelle/data}"
elif [ "$mode" = x86 ]; then
    build="${ORV_HOST_BUILD:-$repo/build}"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
else
    build="${ORV_ARM_BUILD:-$repo/build-arm}"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        root="${ORV_ARM_ROOT:-$repo/build-arm-root}"
        [ -f "$root/.arm-root-complete" ] || bash "$repo/tools/arm-root.sh" "$root" >&2
        cmake -S "$repo" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/armv4t-linux-gnueabi.cmake" \
            -DORV_ARM_ROOT="$root" >/dev/null
    fi
    root="$(sed -n 's/^ORV_ARM_ROOT:PATH=//p' "$build/CMakeCache.txt")"
    qemu+=(-L "$root")
    targets+=(count-plugin)
fi
[ "$replays" -gt 0 ] && targets+=(orvandelle-replay-cost)
[ "$replays" -lt ${#requests[@]} ] || [ ${#requests[@]} -eq 0 ] && targets+=(orvandelle-logic-cost)
cmake --build "$build" --parallel 2 --target "${targets[@]}" >"$build/measure-build.log" 2>&1 || {
    cat "$build/measure-build.log" >&2
    exit 1
}
assets="${ORV_ASSETS:-$build/game}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every case's name and default N, in the table's order, as the program
# lists them.
declare -A default_units=()
all_cases=()
if [ "$replays" -lt ${#requests[@]} ] || [ ${#requests[@]} -eq 0 ]; then
    logic="$build/bench/arm/orvandelle-logic-cost"
    lister=("$logic" --list)
    [ "$mode" = x86 ] || lister=("${qemu[@]}" "${lister[@]}")
    "${lister[@]}" >"$work/cases" || { echo "measure: $logic --list failed" >&2; exit 1; }
    while IFS=$'\t' read -r name units _; do
        all_cases+=("$name")
        default_units[$name]="$units"
    done <"$work/cases"
    [ ${#requests[@]} -gt 0 ] || requests=("${all_cases[@]}")
    for request in "${requests[@]}"; do
        name="${request%%=*}"
        if [ "$name" != replay ] && [ -z "${default_units[$name]+set}" ]; then
            echo "measure: no case $name (cases: ${all_cases[*]})" >&2
            exit 2
        fi
    done
fi

# run OUT PROGRAM ARGS...: runs PROGRAM in the asset folder under the counter
# (or callgrind) with a fixed environment; the counter's lines go to OUT, the
# program's own output to OUT.stdout and OUT.stderr. MARK, when set, is the
# function whose arrivals split the run; PROFILE a number of top symbols.
run() {
    local out="$1" program="$2" status=0
    shift 2
    local -a command
    if [ "$mode" = x86 ]; then
        command=(valgrind --tool=callgrind --callgrind-out-file="$out.callgrind" "$program")
    else
        local options="out=$out"
        [ -n "${PROFILE:-}" ] && options="$options,profile=$PROFILE"
        if [ -n "${MARK:-}" ]; then
            local address
            address="$("$nm" "$program" | awk -v s="$MARK" '$3 == s { print $1 }')"
            [ -n "$address" ] || { echo "measure: no symbol $MARK in $program" >&2; exit 1; }
            options="$options,mark=$address"
        fi
        command=("${qemu[@]}" -plugin "$build/bench/arm/count-plugin.so,$options" "$program")
    fi
    (cd "$assets" && env -i PATH=/usr/bin:/bin LANG=C SDL_VIDEODRIVER=dummy \
        "${command[@]}" "$@" >"$out.stdout" 2>"$out.stderr") || status=$?
    if [ "$mode" = x86 ] && [ -f "$out.callgrind" ]; then
        awk '/^summary:/ { print "total " $2 } END { print "v5only 0" }' "$out.callgrind" >"$out"
    fi
    return "$status"
}

# value OUT KEY: the number on the counter's line KEY.
value() {
    awk -v k="$2" '$1 == k { print $2 }' "$1"
}

# --- the cases ----------------------------------------------------------------

# count_case NAME N OUT: OUT holds the counter's lines.
count_case() {
    if ! run "$3" "$build/bench/arm/orvandelle-logic-cost" "$1" "$2" || [ -z "$(value "$3" total)" ]; then
        cat "$3.stderr" >&2
        echo "measure: case $1 at $2 failed" >&2
        exit 1
    fi
}

table_shown=0
show_table_head() {
    [ "$table_shown" = 1 ] && return
    table_shown=1
    [ "$mode" = x86 ] && echo "x86-64 instructions (native build, hardware floating point)"
    [ "$cpu" = console ] && echo "console instructions (the console toolchain's build, ARMv4T)"
    [ "$cpu" = aarch64 ] || [ "$cpu" = armhf ] && echo "$cpu instructions (the handheld build, hardware floating point)"
    printf '%-12s %5s %14s %14s %12s %8s %8s\n' case N "at 0" "at N" "per unit" "of 3.2M" "v5-only"
}

measure_case() {
    local name="${1%%=*}" units
    units="${default_units[$name]}"
    [ "$1" != "$name" ] && units="${1#*=}"
    show_table_head
    # Seen by run (bash's locals reach the functions called).
    local PROFILE=""
    [ "$mode" = profile ] && PROFILE=400
    count_case "$name" 0 "$work/zero"
    count_case "$name" "$units" "$work/full"
    local zero full per v5
    zero="$(value "$work/zero" total)"
    full="$(value "$work/full" total)"
    per=$(((full - zero) / units))
    v5=$((($(value "$work/full" v5only) - $(value "$work/zero" v5only)) / units))
    [ "$cpu" = armv4t ] || [ "$cpu" = console ] || v5=-
    printf '%-12s %5d %14d %14d %12d %7.1f%% %8s\n' "$name" "$units" "$zero" "$full" "$per" \
        "$(awk -v p="$per" -v b="$budget" 'BEGIN { print 100 * p / b }')" "$v5"
    grep '^LogicCost' "$work/full.stdout" | sed 's/^/    /'
    [ "$mode" = profile ] || return 0
    # Per-symbol difference between the two runs, per unit, then the share
    # of the library helpers that stand in for missing hardware.
    awk -v n="$units" '
        $1 != "symbol" { next }
        FNR == NR { zero[$3] = $2; next }
        { d = ($2 - zero[$3]) / n; if (d >= 1) printf "%12.0f %s\n", d, $3 }
    ' "$work/zero" "$work/full" | sort -rn >"$work/diff"
    head -20 "$work/diff" | c++filt | sed 's/^/    /'
    awk -v p="$per" '
        $2 ~ /^__aeabi_(f|d|cf|cd|[iu]l?2[fd])/ || $2 ~ /^__(fix|float|extend|trunc)/ || $2 ~ /^__[a-z]+[sd]f[0-9]$/ { f += $1; next }
        $2 ~ /^__(aeabi_u?idiv|u?divsi3|u?modsi3)/ { i += $1 }
        END { if (p > 0) printf "    soft-float helpers %d per unit (%.0f%%), integer division %d (%.0f%%)\n", f, 100 * f / p, i, 100 * i / p }
    ' "$work/diff"
}

# --- the replay ---------------------------------------------------------------

measure_replay() {
    local script name
    script="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
    name="$(basename "$1" .script)"
    local PROFILE="" MARK=markUpdate status=0
    [ "$mode" = profile ] && PROFILE=20
    run "$work/replay" "$build/bench/arm/orvandelle-replay-cost" "$script" || status=$?
    if [ "$status" -ne 0 ]; then
        # The script's own errors (file and line) exit with 2.
        cat "$work/replay.stderr" >&2
        exit "$status"
    fi
    local updates spans
    updates="$(awk '$1 == "updates" { print $2 }' "$work/replay.stdout")"
    spans="$(value "$work/replay" spans)"
    if [ -z "$updates" ] || [ "$spans" != "$updates" ]; then
        cat "$work/replay.stderr" >&2
        echo "measure: $name: ${spans:-no} counted spans for ${updates:-no} updates" >&2
        exit 1
    fi
    awk '$1 == "span" { print $2 }' "$work/replay" >"$work/counts"
    [ -z "$counts_file" ] || cp "$work/counts" "$counts_file"
    echo "$name: $(cat "$work/replay.stdout")"
    if [ "$mode" = profile ]; then
        echo "    the whole run, start-up included:"
        awk '$1 == "symbol" { printf "%12d %s\n", $2, $3 }' "$work/replay" | c++filt | sed 's/^/    /'
    fi
    # Nearest rank: the k-th smallest with k = ceil(p N).
    sort -n "$work/counts" >"$work/sorted"
    awk -v name="$name" '
        NR == FNR { if ($1 > max) { max = $1; at = FNR }; n = FNR; next }
        { sorted[FNR] = $1 }
        END {
            k999 = int((999 * n + 999) / 1000); k50 = int((n + 1) / 2)
            printf "replay %s updates %d max %d at %d p999 %d median %d\n", name, n, max, at, sorted[k999], sorted[k50]
        }
    ' "$work/counts" "$work/sorted"
}

for request in "${requests[@]}"; do
    if [ "${request%%=*}" = replay ]; then
        measure_replay "${request#replay=}"
    else
        measure_case "$request"
    fi
done
