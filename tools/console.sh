#!/usr/bin/env bash
# Builds the GP2X console's program and its trace tool with the console
# toolchain (tools/console-toolchain.sh), and the SD-card package.
set -euo pipefail
usage() {
  cat <<'EOF'
usage: tools/console.sh [--help]
Installs what is missing (tools/setup.sh), builds the console toolchain when
its inputs changed (tools/console-toolchain.sh), then in build-console/:
  orvandelle-gp2x.zip   orvandelle/ with orvandelle.gpe, its icon and the
                        assets: unpack it onto the SD card and start
                        orvandelle.gpe from the console's menu
  orvandelle-trace      the trace tool, built as the game is, for qemu-arm
                        -cpu ti925t
  game/orvandelle       the game with its symbols
The asset generator comes from the desktop build in build/ (configured when
missing).
EOF
}
source "$(dirname "$0")/arguments.sh"
no_arguments "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-console"
bash "$top/tools/setup.sh"
bash "$top/tools/console-toolchain.sh"

# The pictures and sounds, from the desktop's asset generator.
if [ ! -f "$top/build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$top/build" --parallel "$(nproc)" --target orvandelle-assetgen >/dev/null

cmake -S "$top" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/gp2x-console.cmake" \
  -DORV_CONSOLE_TOOLCHAIN="$out/toolchain" >/dev/null
cmake --build "$out/build" --parallel "$(nproc)" --target orvandelle orvandelle-trace >"$out/build.log" 2>&1 ||
  { cat "$out/build.log" >&2; exit 1; }
mkdir -p "$out/game"
cp "$out/build/game/orvandelle" "$out/game/orvandelle"
cp "$out/build/orvandelle-trace" "$out/orvandelle-trace"

# The game without its symbols goes onto the card.
stripped="$out/orvandelle.gpe"
"$out/toolchain/bin/oabi-strip" -o "$stripped" "$out/game/orvandelle"
cmake -DGAME="$stripped" -DASSETGEN="$top/build/tools/orvandelle-assets" -DWORK="$out/package" \
  -DZIP="$out/orvandelle-gp2x.zip" -P "$top/cmake/Gp2xPackage.cmake"
echo "console: $out/orvandelle-gp2x.zip ($(du -k "$out/orvandelle-gp2x.zip" | cut -f1) KB)"
