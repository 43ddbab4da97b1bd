#!/usr/bin/env bash
# The needs check (tools/handheld-elf.py check) must fail a package that
# would not run on a firmware: one without a library the game needs, one
# that ships Debian's own SDL_image (which needs libpng, libjpeg, libtiff
# and libwebp), and one that ships Debian's sdl12-compat as it is (dlopen
# at GLIBC_2.34). Each case breaks a copy of the unpacked package's
# libraries and expects status 1 and the fault's line.
#
#   broken-package.sh SOURCE HANDHELD_DIR UNPACKED_GAME_DIR
set -uo pipefail

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
    echo "usage: broken-package.sh SOURCE HANDHELD_DIR UNPACKED_GAME_DIR"
    exit 0
fi
if [ $# -ne 3 ]; then
    echo "usage: broken-package.sh SOURCE HANDHELD_DIR UNPACKED_GAME_DIR" >&2
    exit 2
fi
source_dir="$1" handheld="$2" game="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# CPU, what is broken, how, the line the check must print.
cases=(
    "aarch64|no SDL_mixer|rm LIBS/libSDL_mixer-1.2.so.0|needs libSDL_mixer-1.2.so.0, which neither the package nor the firmware has"
    "armhf|no SDL_mixer|rm LIBS/libSDL_mixer-1.2.so.0|needs libSDL_mixer-1.2.so.0, which neither the package nor the firmware has"
    "aarch64|Debian's SDL_image|cp ROOT/usr/lib/aarch64-linux-gnu/libSDL_image-1.2.so.0.8.4 LIBS/libSDL_image-1.2.so.0|libSDL_image-1.2.so.0: needs libpng16.so.16, which neither"
    "armhf|Debian's SDL_image|cp ROOT/usr/lib/arm-linux-gnueabihf/libSDL_image-1.2.so.0.8.4 LIBS/libSDL_image-1.2.so.0|libSDL_image-1.2.so.0: needs libpng16.so.16, which neither"
    "aarch64|Debian's sdl12-compat as it is|cp ROOT/usr/lib/aarch64-linux-gnu/sdl12-compat/libSDL-1.2.so.1.2.60 LIBS/libSDL-1.2.so.0|libSDL-1.2.so.0: needs GLIBC_2.34 from libc.so.6, above the floor GLIBC_2.17"
    "armhf|Debian's sdl12-compat as it is|cp ROOT/usr/lib/arm-linux-gnueabihf/sdl12-compat/libSDL-1.2.so.1.2.60 LIBS/libSDL-1.2.so.0|libSDL-1.2.so.0: needs GLIBC_2.34 from libc.so.6, above the floor GLIBC_2.4"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r cpu what how expected <<<"$entry"
    libs="$scratch/$cpu-libs"
    rm -rf "$libs"
    cp -r "$game/libs.$cpu" "$libs"
    how="${how//LIBS/$libs}"
    how="${how//ROOT/$handheld/root-$cpu}"
    # shellcheck disable=SC2086
    if ! $how; then
        echo "FAIL $cpu, $what: cannot break the copy ($how)"
        failures=$((failures + 1))
        continue
    fi
    files=("$game/orvandelle.$cpu")
    for library in "$libs"/*.so.0; do files+=("$library"); done
    output="$(python3 "$source_dir/tools/handheld-elf.py" check --arch "$cpu" \
        --firmware "$handheld/firmware-$cpu" --libs "$libs" "${files[@]}")"
    status=$?
    if [ "$status" -ne 1 ] || ! grep -qF "$expected" <<<"$output"; then
        echo "FAIL $cpu, $what: status $status, not 1 with '$expected'; the check said:"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok $cpu, $what: $(grep -F "$expected" <<<"$output" | head -1)"
    fi
done
echo "$((${#cases[@]} - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
