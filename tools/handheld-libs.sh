#!/usr/bin/env bash
# Makes the libraries the handheld package ships for one CPU, and the stage
# the handheld build compiles against (cmake/handheld-linux.cmake):
#
#   bash tools/handheld-libs.sh aarch64|armhf FOLDER
#
# into FOLDER/stage-ARCH (FOLDER is build-handheld for tools/handheld.sh):
#   lib/libSDL-1.2.so.0        sdl12-compat (SDL 1.2 on the firmware's SDL2):
#                              Debian 12's library (Debian serves no source
#                              of it), its three libdl calls bound to the
#                              versions every glibc has (tools/handheld-elf.py)
#   lib/libSDL_image-1.2.so.0  PNG only: packaging/handheld/SdlImagePng.c on
#                              Debian's stb_image
#   lib/libSDL_mixer-1.2.so.0  WAV only: 8 files of Debian's sdl-mixer1.2
#                              source, built here
#   lib/libstb.a               stb_image_write, for the trace tool's pictures
#                              (not shipped)
#   lib/libSDL_gfx.so.N        Debian's SDL_gfx, for bench/arm's cost program
#                              (not shipped)
#   include/, lib/pkgconfig/   the headers and pkg-config files of the above
# The Debian packages come from FOLDER/root-ARCH (tools/arm-root.sh, made
# when missing) and the source into FOLDER/sources. A stage whose inputs are
# unchanged is left as it is (FOLDER/stage-ARCH/.stage-complete).
set -euo pipefail

usage="usage: bash tools/handheld-libs.sh aarch64|armhf FOLDER   (the handheld package's libraries, into FOLDER/stage-ARCH)"
case "${1:-}" in
-h | --help)
    echo "$usage"
    exit 0
    ;;
esac
if [ $# -ne 2 ]; then
    echo "handheld-libs: $usage" >&2
    exit 2
fi
arch="$1"
case "$arch" in
aarch64) debian_arch=arm64 triplet=aarch64-linux-gnu ;;
armhf) debian_arch=armhf triplet=arm-linux-gnueabihf ;;
*)
    echo "handheld-libs: no CPU $arch (aarch64 or armhf); $usage" >&2
    exit 2
    ;;
esac
top="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$2"
folder="$(cd "$2" && pwd)"
root="$folder/root-$arch"
stage="$folder/stage-$arch"
fail() {
    echo "handheld-libs: $*" >&2
    exit 1
}
for tool in "$triplet-gcc" patchelf dpkg-source; do
    command -v "$tool" >/dev/null || fail "$tool not found: run bash tools/setup.sh"
done

[ -f "$root/.arm-root-complete" ] || bash "$top/tools/arm-root.sh" --arch "$debian_arch" "$root" >&2

# The source of Debian's SDL_mixer, once for both CPUs.
sources="$folder/sources"
mixer="$sources/sdl-mixer1.2"
if [ ! -f "$mixer/.complete" ]; then
    rm -rf "$mixer"
    mkdir -p "$mixer"
    source "$top/tools/private-apt.sh"
    private_apt "$root/.apt" bookworm "$debian_arch" sources || fail "cannot read Debian's package lists (no network?)"
    (cd "$mixer" && apt-get source -qq sdl-mixer1.2 >"$mixer/source.log" 2>&1) ||
        fail "cannot fetch Debian's sdl-mixer1.2 source: $(grep -m1 '^E:' "$mixer/source.log" || true)"
    touch "$mixer/.complete"
fi
mixer_source="$(find "$mixer" -mindepth 1 -maxdepth 1 -type d -name 'sdl-mixer1.2-*' | head -1)"
[ -n "$mixer_source" ] || fail "no unpacked sdl-mixer1.2 source in $mixer"
mixer_files=(mixer.c music.c wavestream.c effects_internal.c effect_position.c effect_stereoreverse.c
    load_aiff.c load_voc.c)

# What the stage is made from: a new root, source or script makes it anew.
inputs="$(cat "$root/.arm-root-complete" "$0" "$top/tools/handheld-elf.py" \
    "$top/packaging/handheld/SdlImagePng.c" | sha256sum | cut -d' ' -f1) $(basename "$mixer_source")"
if [ -f "$stage/.stage-complete" ] && [ "$(cat "$stage/.stage-complete")" = "$inputs" ]; then
    echo "handheld-libs: $stage is complete"
    exit 0
fi
rm -rf "$stage"
mkdir -p "$stage/include/SDL" "$stage/include/stb" "$stage/lib/pkgconfig" "$stage/obj"
libs="$stage/lib"
multiarch="$root/usr/lib/$triplet"

# Headers: sdl12-compat's SDL 1.2, SDL_image's, SDL_mixer's from its source,
# stb's two picture headers.
cp "$root/usr/include/SDL/"*.h "$stage/include/SDL/"
cp "$mixer_source/SDL_mixer.h" "$stage/include/SDL/"
cp "$root/usr/include/stb/stb_image.h" "$root/usr/include/stb/stb_image_write.h" "$stage/include/stb/"
[ -f "$stage/include/SDL/SDL_image.h" ] || fail "no SDL_image.h in $root"

# The desktop's release flags, each library as small as it can be: no
# symbols (strip), its own sections dropped when unused.
cflags=(-O2 -ffp-contract=off -fPIC -ffunction-sections -fdata-sections -D_GNU_SOURCE=1 -D_REENTRANT
    -I"$stage/include/SDL" -I"$stage/include/stb")
ldflags=(-shared -Wl,--gc-sections -Wl,-z,noexecstack -L"$libs")

# sdl12-compat: before glibc 2.34, dlopen, dlsym and dlclose live in libdl.
compat="$(find "$multiarch/sdl12-compat" -name 'libSDL-1.2.so.1.*' -type f | head -1)"
[ -n "$compat" ] || fail "no sdl12-compat library in $root"
cp "$compat" "$libs/libSDL-1.2.so.0"
patchelf --add-needed libdl.so.2 "$libs/libSDL-1.2.so.0"
python3 "$top/tools/handheld-elf.py" lower --arch "$arch" "$libs/libSDL-1.2.so.0" dlopen dlsym dlclose
ln -s libSDL-1.2.so.0 "$libs/libSDL.so"

# SDL_image: PNG only, on stb_image.
"$triplet-gcc" "${cflags[@]}" -std=c99 -c "$top/packaging/handheld/SdlImagePng.c" -o "$stage/obj/SdlImagePng.o"
"$triplet-gcc" "${ldflags[@]}" -Wl,-soname,libSDL_image-1.2.so.0 -o "$libs/libSDL_image-1.2.so.0" \
    "$stage/obj/SdlImagePng.o" -lSDL -lm
ln -s libSDL_image-1.2.so.0 "$libs/libSDL_image.so"

# SDL_mixer: WAV effects and WAV music (the game's only kinds).
objects=()
for file in "${mixer_files[@]}"; do
    "$triplet-gcc" "${cflags[@]}" -DWAV_MUSIC -w -c "$mixer_source/$file" -o "$stage/obj/${file%.c}.o"
    objects+=("$stage/obj/${file%.c}.o")
done
"$triplet-gcc" "${ldflags[@]}" -Wl,-soname,libSDL_mixer-1.2.so.0 -o "$libs/libSDL_mixer-1.2.so.0" \
    "${objects[@]}" -lSDL -lm
ln -s libSDL_mixer-1.2.so.0 "$libs/libSDL_mixer.so"
"$triplet-strip" --strip-unneeded "$libs/libSDL_image-1.2.so.0" "$libs/libSDL_mixer-1.2.so.0"

# SDL_gfx as Debian has it, for bench/arm's cost program only (measure.sh
# --cpu): its cases measure SDL_gfx's rotozoom beside the game's own.
gfx="$(find "$multiarch" -maxdepth 1 -name 'libSDL_gfx.so.*.*' -type f | head -1)"
[ -n "$gfx" ] || fail "no SDL_gfx library in $root"
gfx_soname="$(basename "$gfx" | sed 's/^\(libSDL_gfx\.so\.[0-9]*\)\..*/\1/')"
cp "$gfx" "$libs/$gfx_soname"
ln -s "$gfx_soname" "$libs/libSDL_gfx.so"

# stb_image_write for the trace tool, linked into it.
printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' >"$stage/obj/stb.c"
"$triplet-gcc" -O2 -ffp-contract=off -I"$stage/include/stb" -c "$stage/obj/stb.c" -o "$stage/obj/stb.o"
"$triplet-ar" rcs "$libs/libstb.a" "$stage/obj/stb.o"

pc() {
    printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: %s\n%sLibs: %s\nCflags: %s\n' \
        "$stage" "$1" "$2" "$3" "${4:+Requires: $4
}" "$5" "$6" >"$libs/pkgconfig/$1.pc"
}
pc sdl "SDL 1.2 on SDL2 (sdl12-compat)" 1.2.60 "" "-L\${prefix}/lib -lSDL" \
    "-I\${prefix}/include/SDL -D_GNU_SOURCE=1 -D_REENTRANT"
pc SDL_image "SDL_image, PNG only" 1.2.12 sdl "-L\${prefix}/lib -lSDL_image" "-I\${prefix}/include/SDL"
pc SDL_mixer "SDL_mixer, WAV only" 1.2.12 sdl "-L\${prefix}/lib -lSDL_mixer" "-I\${prefix}/include/SDL"
pc stb "stb_image_write" 0.0 "" "-L\${prefix}/lib -lstb" "-I\${prefix}/include/stb"
pc SDL_gfx "SDL_gfx (not shipped)" 2.0.26 sdl "-L\${prefix}/lib -lSDL_gfx" "-I\${prefix}/include/SDL"

rm -rf "$stage/obj"
printf '%s\n' "$inputs" >"$stage/.stage-complete"
echo "handheld-libs: $stage is complete"
