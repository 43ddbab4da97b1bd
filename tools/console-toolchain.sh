#!/usr/bin/env bash
# Builds the GP2X console's toolchain into build-console/toolchain/, from
# Debian's packages and source packages only: compiler wrappers for the
# ARM920T with the old ARM ABI (clang 14 and GNU ld), a C library on Linux
# 2.4 system calls (newlib and packaging/console/), the soft-float and
# division runtime (libgcc's ARM assembly, then compiler-rt's builtins), and
# the C++ runtime (libunwind, libc++abi, libc++) in which a failed
# allocation throws std::bad_alloc.
#
# Cached: a toolchain built from the same sources, scripts and patches is
# kept; any change to them builds it anew. Sources come through APT (its
# signed lists check every archive) into build-console/sources/.
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: tools/console-toolchain.sh [--help]
Builds the GP2X console's old-ABI ARMv4T toolchain (compiler wrappers, C
library, soft-float runtime, C++ runtime) into build-console/toolchain/,
from Debian's packages and source packages; kept while its inputs are
unchanged.
USAGE
}
source "$(dirname "$0")/arguments.sh"
no_arguments "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
here="$top/packaging/console"
out="$top/build-console"
toolchain="$out/toolchain"
sources="$out/sources"
work="$out/toolchain-build"
jobs=$(nproc)

# The inputs: this script and the console's own files. Their hash names the
# toolchain; the same hash means nothing to do.
inputs_hash() {
  (cd "$top" && sha256sum tools/console-toolchain.sh tools/private-apt.sh packaging/handheld/SdlImagePng.c \
    $(find packaging/console -type f | sort)) |
    sha256sum | cut -d' ' -f1
}
hash=$(inputs_hash)
if [ -f "$toolchain/stamp" ] && [ "$(cat "$toolchain/stamp")" = "$hash" ]; then
  echo "console-toolchain: $toolchain is up to date"
  exit 0
fi
mkdir -p "$sources"

# ---------------------------------------------------------------- sources
# Debian 12's source packages, fetched once: newlib, LLVM 14 for
# compiler-rt, libunwind, libc++abi and libc++, GCC 12 for libgcc's ARM
# assembly, SDL 1.2 and SDL_mixer.
NEWLIB=newlib-3.3.0
LLVM=llvm-toolchain-14_14.0.6
GCC=gcc-12.2.0
SOURCE_PACKAGES="newlib=3.3.0-1.3+deb12u1 llvm-toolchain-14=1:14.0.6-12 gcc-12=12.2.0-14+deb12u1 libsdl1.2=1.2.15+dfsg2-8 sdl-mixer1.2=1.2.12-17"
fetch_sources() {
  [ -f "$sources/fetched" ] && [ "$(cat "$sources/fetched")" = "$SOURCE_PACKAGES" ] && return 0
  source "$top/tools/private-apt.sh"
  private_apt "$out/apt" bookworm armel sources
  # shellcheck disable=SC2086 # one word a package
  (cd "$sources" && apt-get source --download-only -qq $SOURCE_PACKAGES)
  echo "$SOURCE_PACKAGES" >"$sources/fetched"
}
fetch_sources
# The sources are here: the old toolchain goes only now.
rm -rf "$toolchain" "$work"
mkdir -p "$toolchain/bin" "$toolchain/lib" "$toolchain/include" "$work"
tar -xzf "$sources/newlib_3.3.0.orig.tar.gz" -C "$work"
tar -xJf "$sources/${LLVM}.orig.tar.xz" -C "$work" \
  "$LLVM/compiler-rt/lib/builtins" "$LLVM/libunwind" "$LLVM/libcxxabi" "$LLVM/libcxx/include" "$LLVM/libcxx/src"
llvm="$work/$LLVM"
# Of GCC's 87 MB only libgcc's ARM assembly and its licence: the upstream
# tarball inside Debian's, streamed (xz reads up to the last file asked).
libgcc_arm="$GCC/libgcc/config/arm"
tar -xzOf "$sources/gcc-12_12.2.0.orig.tar.gz" gcc-12-12.2.0/$GCC-dfsg.tar.xz |
  tar -xJ -C "$work" "$libgcc_arm"/{lib1funcs,ieee754-sf,ieee754-df,bpabi}.S "$GCC/COPYING.RUNTIME"
# Our changes to Debian's sources: packaging/console/patches/PACKAGE-*.patch,
# applied in that package's top folder.
for patch in "$here"/patches/llvm-toolchain-14-*.patch; do
  patch -s -d "$llvm" -p1 <"$patch"
done

# ---------------------------------------------------------------- compilers
for name in oabi-cc oabi-c++; do
  sed "s|@TOOLCHAIN@|$toolchain|" "$here/oabi-cc.in" >"$toolchain/bin/$name"
  chmod +x "$toolchain/bin/$name"
done
for tool in ar ranlib nm objdump readelf strip objcopy; do
  ln -s "/usr/bin/arm-linux-gnueabi-$tool" "$toolchain/bin/oabi-$tool"
done
export PATH="$toolchain/bin:$PATH"
cc="$toolchain/bin/oabi-cc"
cxx="$toolchain/bin/oabi-c++"
common_flags=(-O2 -ffunction-sections -fdata-sections)

# Compiles each source into the folder $1 (given as: folder compiler flags
# -- sources) and archives them as lib$2.a.
archive() {
  local name="$1" compiler="$2"
  shift 2
  local flags=() files=()
  while [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  files=("$@")
  local objects="$work/objects-$name"
  mkdir -p "$objects"
  printf '%s\n' "${files[@]}" |
    xargs -P "$jobs" -I{} sh -c 'f="$1"; shift; b=$(basename "$f"); exec "$@" -c "$f" -o "'"$objects"'/${b%.*}.o"' _ {} "$compiler" "${flags[@]}"
  rm -f "$toolchain/lib/lib$name.a"
  oabi-ar rcs "$toolchain/lib/lib$name.a" "$objects"/*.o
}

# ---------------------------------------------------------------- C library
# newlib for a bare ARM target: its own system calls left out, ours below
# (the compiler wrapper makes time_t 32 bits, as the 2.4 kernel's), its
# locks ours (ConsoleLocks.c: SDL's threads share malloc and stdio).
(
  mkdir -p "$work/newlib-build" && cd "$work/newlib-build"
  "$work/$NEWLIB/configure" --target=arm-none-elf --prefix="$work/newlib-install" --disable-multilib \
    --disable-newlib-supplied-syscalls --disable-libgloss --disable-nls --enable-newlib-io-long-long \
    --enable-newlib-retargetable-locking \
    CC_FOR_TARGET=oabi-cc AR_FOR_TARGET=oabi-ar RANLIB_FOR_TARGET=oabi-ranlib \
    CFLAGS_FOR_TARGET="${common_flags[*]} -Wno-everything" >configure.log 2>&1
  make -j"$jobs" all-target-newlib >make.log 2>&1 || { tail -40 make.log >&2; exit 1; }
)
cp -r "$work/$NEWLIB/newlib/libc/include/." "$toolchain/include/"
cp -r "$work/newlib-build/arm-none-elf/newlib/targ-include/." "$toolchain/include/"
cp "$work/newlib-build/arm-none-elf/newlib/libc.a" "$work/newlib-build/arm-none-elf/newlib/libm.a" "$toolchain/lib/"
# The headers of the calls ConsoleLibc.c adds (mmap, ioctl).
cp -r "$here/include/." "$toolchain/include/"

"$cc" "${common_flags[@]}" -c "$here/ConsoleStart.S" -o "$toolchain/lib/crt0.o"
archive linux "$cc" "${common_flags[@]}" -std=gnu99 -D_GNU_SOURCE -Wall -Wextra -Werror -- \
  "$here/ConsoleLibc.c" "$here/ConsoleLocks.c" "$here/ConsoleSyscalls.S"

# ---------------------------------------------------------------- soft float
# compiler-rt's generic builtins (soft float, 64-bit arithmetic, clz without
# the instruction) and the ARM division entry points; not the few that need
# an operating system's headers (cache flush, emulated TLS, trampolines).
builtins="$llvm/compiler-rt/lib/builtins"
mapfile -t builtin_sources < <(ls "$builtins"/*.c | grep -vE '/(clear_cache|emutls|enable_execute_stack|eprintf|gcc_personality_v0|atomic[a-z_]*|os_version_check|trampoline_setup)\.c$')
archive clang_rt "$cc" "${common_flags[@]}" -ffreestanding -fno-builtin -I"$builtins" -w -- \
  "${builtin_sources[@]}" "$builtins"/arm/aeabi_{idivmod,ldivmod,uidivmod,uldivmod}.S

# libgcc's hand-written ARM routines for single and double precision and
# 32-bit division, linked ahead of compiler-rt (which keeps the rest: 64-bit
# division, conversions to 64-bit integers, the addition of doubles, below):
# far fewer instructions than compiler-rt's portable C for the game's soft
# float (docs/gp2x.md gives the counts). One object a module, as libgcc's
# own build makes them; clang preprocesses (its macros say ARMv4T, soft
# float, the little-endian word order of a double) and GNU as assembles, as
# clang's assembler refuses the pre-UAL conditional ldm of ieee754-df.S (and
# GNU as warns of each such conditional); -meabi=5 as in clang's own
# objects, or ld refuses to mix them. Not the modules of multiplication
# alone (_arm_mulsf3, _arm_muldf3, for EABI's Thumb-1 targets):
# _arm_muldivsf3 and _arm_muldivdf3 hold it. Of the division-by-zero
# handlers the one that returns (a quotient of 0), not the one that raises
# SIGFPE. Nor _arm_addsubdf3: its double addition keeps only a sticky bit of
# the smaller operand's low word when the exponents differ by 32 or more, so
# a power of two less a far smaller number rounds one unit in the last place
# low (2^32 - 0.5866408571608781, for one); compiler-rt's addition and
# subtraction of doubles, and its conversions to double, round right
# (console.float-helpers). libgcc's runtime library exception allows it in
# a program compiled by clang (COPYING.RUNTIME).
libgcc_modules=(_udivsi3 _divsi3 _umodsi3 _modsi3 _dvmd_tls
  _arm_negsf2 _arm_addsubsf3 _arm_muldivsf3 _arm_cmpsf2 _arm_unordsf2 _arm_fixsfsi _arm_fixunssfsi
  _arm_negdf2 _arm_muldivdf3 _arm_cmpdf2 _arm_unorddf2 _arm_fixdfsi _arm_fixunsdfsi _arm_truncdfsf2)
mkdir -p "$work/objects-gcc_arm"
printf '%s\n' "${libgcc_modules[@]}" |
  xargs -P "$jobs" -I{} sh -c '"$1" -E -x assembler-with-cpp -DL"$4" "$2/lib1funcs.S" -o "$3/$4.s" &&
    arm-linux-gnueabi-as -mno-warn-deprecated -march=armv4t -mfloat-abi=soft -meabi=5 "$3/$4.s" -o "$3/$4.o"' \
    _ "$cc" "$work/$libgcc_arm" "$work/objects-gcc_arm" {}
oabi-ar rcs "$toolchain/lib/libgcc_arm.a" "$work/objects-gcc_arm"/*.o
cp "$work/$GCC/COPYING.RUNTIME" "$toolchain/lib/libgcc_arm.COPYING.RUNTIME"

# ---------------------------------------------------------------- C++
# libc++'s headers with this platform's settings: no threads, no monotonic
# clock, no random device, no file system library.
mkdir -p "$toolchain/include/c++/v1"
cp -r "$llvm/libcxx/include/." "$toolchain/include/c++/v1/"
rm -f "$toolchain/include/c++/v1/__config_site.in" "$toolchain/include/c++/v1/CMakeLists.txt"
cat >"$toolchain/include/c++/v1/__config_site" <<'EOF'
#ifndef _LIBCPP_CONFIG_SITE
#define _LIBCPP_CONFIG_SITE
#define _LIBCPP_ABI_VERSION 1
#define _LIBCPP_ABI_NAMESPACE __1
#define _LIBCPP_HAS_NO_THREADS
#define _LIBCPP_HAS_NO_MONOTONIC_CLOCK
#define _LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS
#define _LIBCPP_HAS_NO_FILESYSTEM_LIBRARY
#define _LIBCPP_HAS_NO_RANDOM_DEVICE
#define _LIBCPP_HAS_NO_INCOMPLETE_FORMAT
#define _LIBCPP_HAS_NO_INCOMPLETE_RANGES
#endif
EOF
cp "$llvm/libcxxabi/include/"*.h "$toolchain/include/c++/v1/"
cp "$llvm/libunwind/include/"*.h "$toolchain/include/"

cxx_runtime_flags=("${common_flags[@]}" -std=c++20 -funwind-tables -w -D_LIBUNWIND_IS_BAREMETAL
  -D_LIBUNWIND_HAS_NO_THREADS -D_LIBCXXABI_HAS_NO_THREADS -D_LIBCPP_BUILDING_LIBRARY
  -D_LIBCXXABI_BUILDING_LIBRARY -DLIBCXX_BUILDING_LIBCXXABI -D_LIBCPP_DISABLE_NEW_DELETE_DEFINITIONS)
archive unwind "$cxx" "${cxx_runtime_flags[@]}" -include alloca.h -fno-exceptions -fno-rtti -I"$llvm/libunwind/include" -- \
  "$llvm/libunwind/src/"{libunwind.cpp,Unwind-EHABI.cpp}
archive unwind_c "$cc" "${common_flags[@]}" -std=c99 -funwind-tables -w -D_LIBUNWIND_IS_BAREMETAL \
  -D_LIBUNWIND_HAS_NO_THREADS -I"$llvm/libunwind/include" -- \
  "$llvm/libunwind/src/"{UnwindLevel1.c,UnwindLevel1-gcc-ext.c,UnwindRegistersSave.S,UnwindRegistersRestore.S}
# One library of both halves.
(cd "$work/objects-unwind_c" && oabi-ar rs "$toolchain/lib/libunwind.a" ./*.o) >/dev/null
rm -f "$toolchain/lib/libunwind_c.a"

archive c++abi "$cxx" "${cxx_runtime_flags[@]}" -fexceptions -I"$llvm/libcxxabi/include" -I"$llvm/libcxx/src" -- \
  "$llvm/libcxxabi/src/"{abort_message,cxa_aux_runtime,cxa_default_handlers,cxa_demangle,cxa_exception,cxa_exception_storage,cxa_guard,cxa_handlers,cxa_personality,cxa_vector,cxa_virtual,fallback_malloc,private_typeinfo,stdlib_exception,stdlib_new_delete,stdlib_stdexcept,stdlib_typeinfo}.cpp

archive c++ "$cxx" "${cxx_runtime_flags[@]}" -fexceptions -I"$llvm/libcxx/src" -I"$llvm/libcxxabi/include" -- \
  "$llvm/libcxx/src/"{algorithm,any,bind,charconv,exception,functional,hash,ios,ios.instantiations,iostream,locale,memory,mutex,new,optional,stdexcept,string,strstream,system_error,typeinfo,utility,valarray,variant,vector,debug,legacy_pointer_safety}.cpp \
  "$llvm/libcxx/src/ryu/"{d2fixed,d2s,f2s}.cpp

# ---------------------------------------------------------------- SDL
# SDL 1.2.15 from Debian's source with packaging/console/sdl/SDL_config.h:
# the console's video, joystick and threads (packaging/console/sdl/), SDL's
# OSS sound, and the dummy video and sound drivers for headless runs.
sdl="$work/SDL-1.2.15"
tar -xzf "$sources/libsdl1.2_1.2.15+dfsg2.orig.tar.gz" -C "$work"
for patch in "$here"/patches/libsdl1.2-*.patch; do
  [ -e "$patch" ] && patch -s -d "$sdl" -p1 <"$patch"
done
mkdir -p "$toolchain/include/SDL"
cp "$sdl"/include/*.h "$toolchain/include/SDL/"
cp "$here/sdl/SDL_config.h" "$toolchain/include/SDL/SDL_config.h"
sdl_flags=("${common_flags[@]}" -std=gnu99 -D_GNU_SOURCE -w -I"$toolchain/include/SDL" -I"$sdl/src"
  -I"$sdl/src/audio" -I"$sdl/src/video" -I"$sdl/src/events" -I"$sdl/src/joystick" -I"$sdl/src/thread"
  -I"$sdl/src/timer" -I"$sdl/src/cdrom" -I"$here/sdl/thread" -I"$here/sdl/video")
archive SDL "$cc" "${sdl_flags[@]}" -- \
  "$sdl"/src/{SDL,SDL_error,SDL_fatal}.c \
  "$sdl"/src/audio/{SDL_audio,SDL_audiocvt,SDL_audiodev,SDL_mixer,SDL_wave}.c \
  "$sdl"/src/audio/dsp/SDL_dspaudio.c "$sdl"/src/audio/dma/SDL_dmaaudio.c "$sdl"/src/audio/dummy/SDL_dummyaudio.c \
  "$sdl"/src/cdrom/SDL_cdrom.c "$sdl"/src/cpuinfo/SDL_cpuinfo.c "$sdl"/src/events/*.c \
  "$sdl"/src/file/SDL_rwops.c "$sdl"/src/joystick/SDL_joystick.c "$here"/sdl/joystick/*.c \
  "$sdl"/src/stdlib/*.c "$sdl"/src/thread/SDL_thread.c "$sdl"/src/thread/generic/SDL_syscond.c \
  "$here"/sdl/thread/*.c "$sdl"/src/timer/SDL_timer.c "$sdl"/src/timer/unix/SDL_systimer.c \
  $(ls "$sdl"/src/video/SDL_*.c | grep -v SDL_yuv_mmx) "$sdl"/src/video/dummy/*.c "$here"/sdl/video/*.c

# SDL_mixer 1.2.12 for WAV only (sound effects and the music), from
# Debian's source.
mixer="$work/SDL_mixer-1.2.12"
tar -xzf "$sources/sdl-mixer1.2_1.2.12.orig.tar.gz" -C "$work"
cp "$mixer/SDL_mixer.h" "$toolchain/include/SDL/"
archive SDL_mixer "$cc" "${common_flags[@]}" -std=gnu99 -w -DWAV_MUSIC -I"$toolchain/include/SDL" -- \
  "$mixer"/{mixer,music,wavestream,effect_position,effect_stereoreverse,effects_internal,load_aiff,load_voc}.c

# SDL_image for PNG only: the handheld's loader on Debian's stb_image
# (/usr/include/stb), with SDL_image 1.2's header from Debian's package.
cp /usr/include/SDL/SDL_image.h "$toolchain/include/SDL/"
mkdir -p "$toolchain/include/stb"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$toolchain/include/stb/"
archive SDL_image "$cc" "${common_flags[@]}" -std=gnu99 -w -I"$toolchain/include/SDL" -I"$toolchain/include/stb" -- \
  "$top/packaging/handheld/SdlImagePng.c"

# stb_image_write, for the trace tool's pictures.
printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' >"$work/stb.c"
archive stb "$cc" "${common_flags[@]}" -std=gnu99 -w -I"$toolchain/include/stb" -- "$work/stb.c"

# pkg-config files for the game's build: the static libraries and what
# they need, in link order.
mkdir -p "$toolchain/lib/pkgconfig"
pc() {
  printf 'Name: %s\nDescription: %s for the GP2X console\nVersion: %s\nCflags: %s\nLibs: %s\n' "$@" \
    >"$toolchain/lib/pkgconfig/$1.pc"
}
pc sdl "SDL" 1.2.15 "-I$toolchain/include/SDL" "-L$toolchain/lib -lSDL"
pc SDL_image "SDL_image (PNG)" 1.2.12 "-I$toolchain/include/SDL" "-L$toolchain/lib -lSDL_image -lSDL"
pc SDL_mixer "SDL_mixer (WAV)" 1.2.12 "-I$toolchain/include/SDL" "-L$toolchain/lib -lSDL_mixer -lSDL"
pc stb "stb" 0.0 "-I$toolchain/include/stb" "-L$toolchain/lib -lstb"

echo "$hash" >"$toolchain/stamp"
echo "console-toolchain: built $toolchain"
