#!/usr/bin/env bash
# Every program of the project answers --help with its usage on standard
# output and status 0, and an unknown argument with a message on standard
# error and status 2, printing nothing on standard output. The game is
# asked with no display and no video driver chosen: its usage comes before
# SDL starts, so no window opens.
#
#   usage_test.sh PROGRAM...   (a PROGRAM ending in .sh runs with bash, one
#                               ending in .js with node)
set -uo pipefail
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL $1: $2" >&2
  failed=1
}
for program in "$@"; do
  program=$(realpath "$program")
  failed=0
  run=("$program")
  [[ "$program" != *.sh ]] || run=(bash "$program")
  [[ "$program" != *.js ]] || run=(node "$program")
  name=$(basename "$program")
  # From an empty folder: nothing may depend on the assets or write there.
  (cd "$scratch" && "${run[@]}" --help >"$scratch.out" 2>"$scratch.err")
  status=$?
  [ "$status" -eq 0 ] || fail "$name --help" "status $status, not 0: $(cat "$scratch.err")"
  head -n 1 "$scratch.out" | grep -q "^usage: " || fail "$name --help" "no usage line on standard output"
  [ ! -s "$scratch.err" ] || fail "$name --help" "wrote to standard error: $(cat "$scratch.err")"

  (cd "$scratch" && "${run[@]}" --no-such-option >"$scratch.out" 2>"$scratch.err")
  status=$?
  [ "$status" -eq 2 ] || fail "$name --no-such-option" "status $status, not 2"
  [ ! -s "$scratch.out" ] || fail "$name --no-such-option" "wrote to standard output"
  [ -s "$scratch.err" ] || fail "$name --no-such-option" "said nothing on standard error"
  [ -z "$(ls -A "$scratch")" ] || fail "$name" "left files in the folder it ran in: $(ls -A "$scratch")"
  failures=$((failures + failed))
done
rm -f "$scratch.out" "$scratch.err"
echo "$(( $# - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
