#!/usr/bin/env bash
# The counter's test: runs CountCheck.c's program under the emulator with
# the plugin and compares everything the plugin writes with the counts that
# program is known to execute.
#
#   bash bench/arm/count-check.sh PLUGIN PROGRAM NM EMULATOR...
set -euo pipefail
usage="usage: count-check.sh PLUGIN PROGRAM NM EMULATOR..."
case "${1:-}" in
-h | --help)
    echo "$usage"
    exit 0
    ;;
-*)
    echo "count-check: unknown option $1; $usage" >&2
    exit 2
    ;;
esac
if [ $# -lt 4 ]; then
    echo "$usage" >&2
    exit 2
fi
plugin="$1" program="$2" nm="$3"
shift 3

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
mark="$("$nm" "$program" | awk '$3 == "mark" { print $1 }')"
"$@" -plugin "$plugin,out=$out,profile=5,mark=$mark" "$program"

# Spans of 300 k + 10 for k = 1 to 10; the tail is mark's return and the exit
# call (4); before the first mark: mov, clz, bl (3). _start executes 66
# instructions, spin 30 + 300 (1 + ... + 10) and mark 11.
expected="$(
    for k in 1 2 3 4 5 6 7 8 9 10; do echo "span $((300 * k + 10))"; done
    echo "tail 4"
    echo "spans 10"
    echo "total 16607"
    echo "v5only 1"
    echo "symbol 16530 spin"
    echo "symbol 66 _start"
    echo "symbol 11 mark"
)"
if [ "$(cat "$out")" != "$expected" ]; then
    echo "count-check: the counter wrote" >&2
    cat "$out" >&2
    echo "count-check: where the program executes" >&2
    echo "$expected" >&2
    exit 1
fi
echo "count-check: every count as expected"
