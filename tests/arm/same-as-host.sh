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
#   same-as-host.sh HOST_BUILD shots SCRIPT ARM_TRACE_TOOL...
#       as trace, but the tools also write a screenshot every 10 updates
#       (--shot); every picture must be equal to the byte: the renderer
#       paints the same pixels on SDL 1.2.15 (ARM) as on sdl12-compat
#
# HOST_BUILD is the x86-64 build folder (ORV_HOST_BUILD in the ARM build's
# cache); ARM_TRACE_TOOL is the ARM tool with the emulator in front of it.
# The web build checks its trace tool under node the same way.
#
# Options, before HOST_BUILD:
#   --pads LAYOUT  both tools replay with --pads LAYOUT
#   --as NAME      what the messages call the other build (default ARM)
set -euo pipefail

usage="usage: same-as-host.sh [--pads LAYOUT] [--as NAME] HOST_BUILD trace|shots SCRIPT ARM_TRACE_TOOL... | HOST_BUILD assets ARM_GAME_DIR"
pads=() other=ARM
while [ $# -gt 0 ]; do
    case "$1" in
    -h | --help)
        echo "$usage"
        exit 0
        ;;
    --pads | --as)
        [ $# -ge 2 ] || { echo "same-as-host: $1 needs a value; $usage" >&2; exit 2; }
        if [ "$1" = --pads ]; then pads=(--pads "$2"); else other="$2"; fi
        shift 2
        ;;
    -*)
        echo "same-as-host: unknown option $1; $usage" >&2
        exit 2
        ;;
    *) break ;;
    esac
done
if [ $# -lt 3 ] || { [ "$2" != assets ] && [ $# -lt 4 ]; } ||
    { [ "$2" != trace ] && [ "$2" != shots ] && [ "$2" != assets ]; }; then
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

if [ "$what" = shots ]; then
    # The script's last update is the trace tool's last; a picture every 10.
    last="$(awk '!/^#/ && NF { t = $1 } END { print t + 0 }' "$script")"
    x86_shots=() arm_shots=()
    for ((t = 10; t <= last; t += 10)); do
        x86_shots+=(--shot "$t:$work/x86-$t.png")
        arm_shots+=(--shot "$t:$work/arm-$t.png")
    done
    (cd "$host_game" && "$host_build/orvandelle-trace" "${pads[@]}" "${x86_shots[@]}" "$script" >/dev/null) ||
        { echo "same-as-host: the x86-64 trace tool failed on $(basename "$script")" >&2; exit 1; }
    (cd "$host_game" && "$@" "${pads[@]}" "${arm_shots[@]}" "$script" >/dev/null) ||
        { echo "same-as-host: the $other trace tool failed on $(basename "$script")" >&2; exit 1; }
    for ((t = 10; t <= last; t += 10)); do
        if ! cmp -s "$work/x86-$t.png" "$work/arm-$t.png"; then
            echo "same-as-host: the $other picture of $(basename "$script") at update $t differs" >&2
            exit 1
        fi
    done
    echo "same-as-host: the same $((last / 10)) pictures"
    exit 0
fi
(cd "$host_game" && "$host_build/orvandelle-trace" "${pads[@]}" "$script" >"$work/x86.trace")
(cd "$host_game" && "$@" "${pads[@]}" "$script" >"$work/arm.trace")
if ! where="$(cmp "$work/x86.trace" "$work/arm.trace" 2>&1)"; then
    # "x86.trace arm.trace differ: byte B, line L" or "EOF on ..."
    echo "same-as-host: the $other trace of $(basename "$script") differs: $where" >&2
    line="$(sed -n 's/.* differ: .*line \([0-9]*\)$/\1/p' <<<"$where")"
    if [ -n "$line" ]; then
        # Both versions of the line around its first differing character.
        awk -v n="$line" '
            FNR == n { text[++files] = $0 }
            END {
                for (c = 1; substr(text[1], c, 1) == substr(text[2], c, 1); c++) {}
                from = c > 120 ? c - 120 : 1
                printf "update %d, column %d\nx86-64: %s\n%-7s %s\n", n, c, substr(text[1], from, 240), other ":", substr(text[2], from, 240)
            }' other="$other" "$work/x86.trace" "$work/arm.trace" >&2
    fi
    exit 1
fi
echo "same-as-host: the same trace of $(wc -l <"$work/x86.trace") updates"
