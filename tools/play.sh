#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets, and starts it in
# the folder that holds them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The settings the installed launcher gives the game too.
settings="$top/packaging/launcher-settings.sh"
usage() {
  cat <<'EOF'
usage: tools/play.sh [--help]
Installs the Debian packages Orvandelle needs (tools/setup.sh), builds the
game and its pictures and sounds in build/, and starts it from build/game.
Sets, unless already set:
EOF
  sed -n 's/^: "\${\([A-Za-z0-9_]*\):=\([^}]*\)}"\( *\)# /  \1=\2\3/p' "$settings"
}
source "$(dirname "$0")/arguments.sh"
no_arguments "$@"
bash "$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target orvandelle game-assets
set -a
source "$settings"
set +a
cd "$top/build/game"
exec ./orvandelle
