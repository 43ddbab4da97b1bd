#!/usr/bin/env bash
# The sound bank's file checks run in the web build too: in a copy of the
# game's folder holding a WAV whose RIFF size passes the end of the file and
# a folder listed as a sound, the web build's trace tool under node refuses
# both and says so on standard error exactly as the desktop's does.
#
#   sound_check_test.sh HOST_BUILD WEB_TRACE_TOOL.js
set -euo pipefail
usage="usage: sound_check_test.sh HOST_BUILD WEB_TRACE_TOOL.js"
case "${1:-}" in
-h | --help) echo "$usage"; exit 0 ;;
esac
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
host_build="$(cd "$1" && pwd)" node_tool="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir "$work/game"
cp "$host_build/game"/*.png "$host_build/game"/*.wav "$host_build/game/sounddat.lst" "$work/game"
python3 - "$work/game/shot.wav" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
data[4:8] = struct.pack("<I", len(data) * 4)
open(sys.argv[1], "wb").write(data)
PY
mkdir "$work/game/folder.wav"
echo "S020 folder.wav" >>"$work/game/sounddat.lst"
echo "1 0x00" >"$work/one.script"

(cd "$work/game" && "$host_build/orvandelle-trace" "$work/one.script" >/dev/null 2>"$work/desktop.err")
(cd "$work/game" && node "$node_tool" "$work/one.script" >/dev/null 2>"$work/node.err")
for file in shot.wav folder.wav; do
    if ! grep -q "$file" "$work/desktop.err"; then
        echo "sound_check_test: the desktop tool did not refuse $file:" >&2
        cat "$work/desktop.err" >&2
        exit 1
    fi
done
if ! cmp -s "$work/desktop.err" "$work/node.err"; then
    echo "sound_check_test: the web build says otherwise on standard error:" >&2
    diff "$work/desktop.err" "$work/node.err" >&2 || true
    exit 1
fi
echo "sound_check_test: both refuse shot.wav and folder.wav, in the same words"
