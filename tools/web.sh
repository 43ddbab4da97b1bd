#!/usr/bin/env bash
# Installs what is missing, builds the game as a web page in build-web/www
# and serves that folder on this machine.
set -euo pipefail
usage() {
  cat <<'EOF'
usage: tools/web.sh [--no-serve | --zip] [--help]
Installs the Debian packages Orvandelle needs (tools/setup.sh), builds the
asset generator in build/ and the web page in build-web/www (index.html,
orvandelle.js, .wasm and .data, favicon.png: any static web host serves the
folder as it is) and the same files in build-web/orvandelle-web.zip, then
serves the folder on http://127.0.0.1:8000/ until Ctrl+C.
  --no-serve   only build
  --zip        only build, and say where the zip for game hosts is
EOF
}
serve=1
zip=0
# The options in any order, --help among them; one the script does not know
# is refused before anything runs.
help=0
for argument in "$@"; do
  case $argument in
  --no-serve) serve=0 ;;
  --zip) serve=0 zip=1 ;;
  --help) help=1 ;;
  *)
    echo "web.sh: unknown argument '$argument'" >&2
    usage >&2
    exit 2
    ;;
  esac
done
if [ "$help" -eq 1 ]; then
  usage
  exit 0
fi
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"

# The page carries the files the desktop's generator writes.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target orvandelle-assetgen

# Debian's emscripten: its own node modules, and Debian's programs before any
# others on the PATH.
export PATH="/usr/bin:$PATH" NODE_PATH=/usr/share/nodejs
cmake -S "$top" -B "$top/build-web" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/web.cmake" \
  -DORV_HOST_ASSETGEN="$top/build/tools/orvandelle-assets" -DORV_HOST_BUILD="$top/build" >/dev/null
cmake --build "$top/build-web" --parallel "$(nproc)"
echo "web: the page is in $top/build-web/www"
if [ "$zip" -eq 1 ]; then
  echo "web: the zip for game hosts is $top/build-web/orvandelle-web.zip"
fi
[ "$serve" -eq 1 ] || exit 0

port=8000
echo "web: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$top/build-web/www" "$port"
