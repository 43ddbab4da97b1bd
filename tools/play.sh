#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets, and starts it in
# the folder that holds them.
set -euo pipefail
usage() {
  cat <<'EOF'
usage: tools/play.sh [--help]
Installs the Debian packages Orvandelle needs (tools/setup.sh), builds the
game and its pictures and sounds in build/, and starts it from build/game.
Sets, unless already set:
  SDL12COMPAT_WINDOW_SCALING=3          a window three times 320 x 240
  SDL12COMPAT_SCALE_METHOD=nearest      sharp pixels (linear: smooth)
  SDL12COMPAT_USE_GAME_CONTROLLERS=1    every known game pad with one layout
EOF
}
source "$(dirname "$0")/arguments.sh"
no_arguments "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target orvandelle game-assets
# A 320 x 240 window is tiny on a desktop monitor: sdl12-compat scales it
# with sharp pixels unless the caller chose otherwise.
export SDL12COMPAT_WINDOW_SCALING="${SDL12COMPAT_WINDOW_SCALING:-3}"
export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"
# sdl12-compat then reports every pad SDL knows with the game controllers'
# one button layout, which the game reads (A or B fires).
export SDL12COMPAT_USE_GAME_CONTROLLERS="${SDL12COMPAT_USE_GAME_CONTROLLERS:-1}"
cd "$top/build/game"
exec ./orvandelle
