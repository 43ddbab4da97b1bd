#!/usr/bin/env bash
# Rewrites the screenshots in docs/ with the trace tool, from the golden
# scripts, in the folder that holds the generated assets. Builds the tool and
# the assets first when they are missing or out of date.
set -euo pipefail
usage() {
  cat <<'EOF'
usage: tools/screenshots.sh [--help] [--play FILE]
Rewrites docs/title.png, docs/play.png and docs/game-over.png with the replay
tool from the golden scripts, building the tool and the game's assets in
build/ first when needed (after tools/play.sh or tools/test.sh has installed
what the build needs). With --play FILE, writes only the play picture, to
FILE (the handheld port's screenshot, tools/handheld.sh).
EOF
}
source "$(dirname "$0")/arguments.sh"
play_only=
if [ $# -eq 2 ] && [ "$1" = --play ]; then
  play_only=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  shift 2
fi
no_arguments "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
trace="$top/build/orvandelle-trace"
golden="$top/tests/golden"
if ! command -v cmake >/dev/null; then
  echo "screenshots.sh: cmake is missing: run tools/setup.sh (or tools/play.sh) first" >&2
  exit 1
fi
if [ ! -f "$top/build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$top/build" --parallel "$(nproc)" --target orvandelle-trace game-assets
cd "$top/build/game"
# Late in the first level: rings, fans, sniper shots and a kill's debris.
play() {
  "$trace" --ticks 2125 --shot "2125:$1" "$golden/level-clear-cancels-bullets.script" >/dev/null
}
if [ -n "$play_only" ]; then
  play "$play_only"
  exit 0
fi
# The title once its intro is over.
"$trace" --ticks 130 --shot "130:$top/docs/title.png" "$golden/game-over-back-to-title.script" >/dev/null
play "$top/docs/play.png"
# The game-over picture over the frozen field.
"$trace" --ticks 400 --shot "400:$top/docs/game-over.png" "$golden/game-over-back-to-title.script" >/dev/null
