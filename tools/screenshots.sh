#!/usr/bin/env bash
# Rewrites the screenshots in docs/ with the replay tool, from the golden
# scripts, in the folder that holds the generated assets. Run after a build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
trace="$top/build/orvandelle-trace"
golden="$top/tests/golden"
cd "$top/build/game"
# The title once its intro is over.
"$trace" --ticks 130 --shot "130:$top/docs/title.png" "$golden/game-over-back-to-title.script" >/dev/null
# Late in the first level: rings, fans, sniper shots and a kill's debris.
"$trace" --ticks 2125 --shot "2125:$top/docs/play.png" "$golden/level-clear-cancels-bullets.script" >/dev/null
# The game-over picture over the frozen field.
"$trace" --ticks 400 --shot "400:$top/docs/game-over.png" "$golden/game-over-back-to-title.script" >/dev/null
