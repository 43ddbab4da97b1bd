#!/usr/bin/env bash
# Soaks the game under AddressSanitizer and UndefinedBehaviorSanitizer:
# N updates (default 100000) of whole games played by the built-in
# autoplayer, every update checked (tools/soak/SoakMain.cpp). Further
# arguments go to orvandelle-soak: --min-level L, --retire-at R.
#
#     bash tools/soak.sh 1000000
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
updates=${1:-100000}
shift $(( $# > 0 ? 1 : 0 ))
bash "$top/tools/setup.sh"

build="$top/build-sanitize"
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target orvandelle-soak game-assets
# The game's folder, with its assets.
cd "$build/game"
exec ../orvandelle-soak "$updates" "$@"
