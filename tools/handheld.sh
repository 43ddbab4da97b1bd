#!/usr/bin/env bash
# Builds the package for today's Linux handhelds (aarch64 and armhf
# firmwares with SDL2, games in a ports folder), and what its tests use.
set -euo pipefail
usage() {
  cat <<'EOF'
usage: tools/handheld.sh [--help]
Installs what is missing (tools/setup.sh), then builds in build-handheld/:
  port/orvandelle/          the port as the ports manager's repository holds
                            it: Orvandelle.sh, orvandelle/ (both games,
                            libs.aarch64/, libs.armhf/, data/, conf/,
                            licenses/), port.json, README.md, gameinfo.xml,
                            screenshot.png (640 x 480)
  orvandelle.zip            the release zip made from it, as the manager
                            installs it: Orvandelle.sh and orvandelle/ with
                            the four metadata files inside orvandelle/
  aarch64/orvandelle-trace, armhf/orvandelle-trace
                            the trace tool of each CPU, linked as the game is
  firmware-aarch64/, firmware-armhf/
                            stand-ins for a firmware, from Debian 11 (glibc
                            2.31, SDL2 2.0.14), that the tests run them on
Debian's packages are fetched once and kept (tools/arm-root.sh,
tools/handheld-libs.sh); a second run builds only what changed. The asset
generator comes from the desktop build in build/ (configured when missing).
EOF
}
source "$(dirname "$0")/arguments.sh"
no_arguments "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-handheld"
bash "$top/tools/setup.sh"
mkdir -p "$out"

# The pictures and sounds, from the desktop's asset generator (the same
# files on every CPU: tests/arm checks that).
if [ ! -f "$top/build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$top/build" --parallel "$(nproc)" --target orvandelle-assetgen >/dev/null

port="$out/port/orvandelle"
rm -rf "$out/port" "$out/orvandelle.zip"
game="$port/orvandelle"
mkdir -p "$game/data" "$game/conf" "$game/licenses"
"$top/build/tools/orvandelle-assets" "$game/data" >/dev/null

for cpu in aarch64 armhf; do
  case "$cpu" in
  aarch64) debian_arch=arm64 toolchain=aarch64-linux-gnu triplet=aarch64-linux-gnu ;;
  armhf) debian_arch=armhf toolchain=armhf-linux-gnueabihf triplet=arm-linux-gnueabihf ;;
  esac
  bash "$top/tools/arm-root.sh" --arch "$debian_arch" --firmware "$out/firmware-$cpu"
  bash "$top/tools/handheld-libs.sh" "$cpu" "$out"
  build="$out/$cpu"
  cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/$toolchain.cmake" \
    -DORV_HANDHELD_STAGE="$out/stage-$cpu" >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target orvandelle orvandelle-trace >"$build/build.log" 2>&1 ||
    { cat "$build/build.log" >&2; exit 1; }
  # The game without its symbols (the trace tool keeps them).
  "$triplet-strip" -o "$game/orvandelle.$cpu" "$build/game/orvandelle"
  mkdir -p "$game/libs.$cpu"
  cp "$out/stage-$cpu/lib/"lib*-1.2.so.0 "$game/libs.$cpu/"
done

# The libraries' licences beside ours.
licenses="$game/licenses"
cp "$top/LICENSE" "$licenses/orvandelle.txt"
root="$out/root-aarch64"
cp "$root/usr/share/doc/libsdl1.2-compat/copyright" "$licenses/sdl12-compat.txt"
cp "$root/usr/share/doc/libstb-dev/copyright" "$licenses/stb.txt"
cp "$(find "$out/sources/sdl-mixer1.2" -path '*/debian/copyright' | head -1)" "$licenses/sdl-mixer.txt"

# The metadata, and the screenshot: the desktop trace tool's picture of play
# (the handheld's pixels are the same: handheld.same-shots) at twice its
# size, each pixel a 2 x 2 square.
cp "$top/packaging/handheld/Orvandelle.sh" "$port/Orvandelle.sh"
cp "$top/packaging/handheld/port/port.json" "$top/packaging/handheld/port/README.md" \
  "$top/packaging/handheld/port/gameinfo.xml" "$port/"
bash "$top/tools/screenshots.sh" --play "$out/play-320x240.png" >/dev/null
convert "$out/play-320x240.png" -sample 200% -strip "$port/screenshot.png"
chmod 755 "$port/Orvandelle.sh" "$game"/orvandelle.*
: >"$game/log.txt"

# The release zip: the metadata moves into the game folder.
release="$out/release"
rm -rf "$release"
mkdir -p "$release"
cp -a "$port/Orvandelle.sh" "$game" "$release/"
cp "$port/port.json" "$port/README.md" "$port/gameinfo.xml" "$port/screenshot.png" "$release/orvandelle/"
(cd "$release" && zip -q -r -X "$out/orvandelle.zip" Orvandelle.sh orvandelle)
rm -rf "$release"
echo "handheld: $port and $out/orvandelle.zip ($(du -k "$out/orvandelle.zip" | cut -f1) KB)"
