#!/usr/bin/env bash
# Installs what is missing, builds the game, its assets and its icons (all
# that `cmake --install build` installs), and starts it in
# the folder that holds them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The settings the installed launcher gives the game too.
settings="$top/packaging/launcher-settings.sh"
usage() {
  cat <<'EOF'
usage: tools/play.sh [--record FILE] [--replay FILE] [--help]
Installs the Debian packages Orvandelle needs (tools/setup.sh), builds the
game and its pictures and sounds in build/, and starts it from build/game.
  --record FILE  write the session's input to FILE, a replay
  --replay FILE  play a replay back, then hand the game over to you
Sets, unless already set:
EOF
  sed -n 's/^: "\${\([A-Za-z0-9_]*\):=\([^}]*\)}"\( *\)# /  \1=\2\3/p' "$settings"
}
source "$(dirname "$0")/arguments.sh"
# The game's options go through, checked before anything is built, their
# file names made absolute: the game runs in build/game.
game_options=()
while [ $# -gt 0 ]; do
  case $1 in
  --record | --replay)
    if [ $# -lt 2 ]; then
      echo "play.sh: $1 needs a file name" >&2
      usage >&2
      exit 2
    fi
    file=$2
    [[ "$file" == /* ]] || file=$PWD/$file
    game_options+=("$1" "$file")
    shift 2
    ;;
  *)
    break
    ;;
  esac
done
no_arguments "$@"
bash "$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target orvandelle game-assets icons
set -a
source "$settings"
set +a
cd "$top/build/game"
exec ./orvandelle "${game_options[@]}"
