#!/usr/bin/env bash
# The ARM build against the x86-64 build (tests labelled arm): the game code
# must compute the same on both, so any difference here is a portability
# fault in the code, never something to mask.
#
#   same-as-host.sh HOST_BUILD trace SCRIPT ARM_TRACE_TOOL...
#       orvandelle-trace of both builds replays SCRIPT in the x86-64 build's
#       game folder (the same assets for both); the traces must be equal to
#       the byte
#   same-as-host.sh HOST_BUILD assets ARM_GAME_DIR
#       the asset generator of both builds must write the same files
#
# HOST_BUILD is the x86-64 build folder (ORV_HOST_BUILD in the ARM build's
# cache); ARM_TRACE_TOOL is the ARM tool with the emulator in front of it.
set -euo pipefail

usage="usage: same-as-host.sh HOST_BUILD trace SCRIPT ARM_TRACE_TOOL... | HOST_BUILD assets ARM_GAME_DIR"
case "${1:-}" in
-h | --help)
    echo "$usage"
    exit 0
    ;;
-*)
    echo "same-as-host: unknown option $1; $usage" >&2
    exit 2
    ;;
esac
if [ $# -lt 3 ] || { [ "$2" = trace ] && [ $# -lt 4 ]; } || { [ "$2" != trace ] && [ "$2" != assets ]; }; then
    echo "$usage" >&2
    exit 2
fi
host_build="$(cd "$1" 2>/dev/null && pwd || echo "$1")" what="$2"
shift 2
host_game="$host_build/game"
if [ ! -x "$host_build/orvandelle-trace" ] || [ ! -f "$host_game/texture1.png" ]; then
    echo "same-as-host: no x86-64 build at $host_build (its orvandelle-trace and game/ folder): build it" \
        "first, or point the ARM build's ORV_HOST_BUILD at it" >&2
    exit 1
fi

if [ "$what" = assets ]; then
    arm_game="$1"
    compared=0
    for file in "$host_game"/*; do
        name="$(basename "$file")"
        [ "$name" = orvandelle ] && continue
        if ! cmp "$file" "$arm_game/$name"; then
            echo "same-as-host: the ARM asset generator wrote another $name" >&2
            exit 1
        fi
        compared=$((compared + 1))
    done
    echo "same-as-host: the same $compared asset files"
    exit 0
fi

script="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$host_game" && "$host_build/orvandelle-trace" "$script" >"$work/x86.trace")
(cd "$host_game" && "$@" "$script" >"$work/arm.trace")
if ! where="$(cmp "$work/x86.trace" "$work/arm.trace" 2>&1)"; then
    # "x86.trace arm.trace differ: byte B, line L" or "EOF on ..."
    echo "same-as-host: the ARM trace of $(basename "$script") differs: $where" >&2
    line="$(sed -n 's/.* differ: .*line \([0-9]*\)$/\1/p' <<<"$where")"
    if [ -n "$line" ]; then
        # Both versions of the line around its first differing character.
        awk -v n="$line" '
            FNR == n { text[++files] = $0 }
            END {
                for (c = 1; substr(text[1], c, 1) == substr(text[2], c, 1); c++) {}
                from = c > 120 ? c - 120 : 1
                printf "update %d, column %d\nx86-64: %s\nARM:    %s\n", n, c, substr(text[1], from, 240), substr(text[2], from, 240)
            }' "$work/x86.trace" "$work/arm.trace" >&2
    fi
    exit 1
fi
echo "same-as-host: the same trace of $(wc -l <"$work/x86.trace") updates"
