#!/usr/bin/env bash
# Soaks the game under the sanitizers with orvandelle-soak
# (tools/soak/SoakMain.cpp); --help tells how.
#
#     bash tools/soak.sh 1000000
set -euo pipefail
usage() {
  cat <<'EOF_USAGE'
usage: tools/soak.sh [UPDATES] [--min-level L] [--retire-at R]
Installs what is missing (tools/setup.sh), builds the sanitizer build in
build-sanitize/ and runs orvandelle-soak in its game folder: UPDATES updates
(default 100000) of whole games played by its autoplayer, every update
checked under AddressSanitizer and UndefinedBehaviorSanitizer. The options
go to orvandelle-soak: the lowest level the games must reach and the level
from which the autoplayer stands still (its usage tells their defaults).
EOF_USAGE
}
# bad WHAT: one line and the usage on standard error, status 2.
bad() {
  echo "soak.sh: $1" >&2
  usage >&2
  exit 2
}
if [ $# -eq 1 ] && [ "$1" = --help ]; then
  usage
  exit 0
fi
updates=100000
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  [[ "$1" =~ ^[0-9]+$ ]] || bad "UPDATES must be a whole number, not '$1'"
  updates=$1
  shift
fi
options=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
  --min-level | --retire-at)
    [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || bad "$1 needs a whole number"
    shift 2
    ;;
  *) bad "unknown argument '$1'" ;;
  esac
done

top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"

build="$top/build-sanitize"
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target orvandelle-soak game-assets
# The game's folder, with its assets.
cd "$build/game"
exec ../orvandelle-soak "$updates" "${options[@]}"
