# Toolchain file for the GP2X console's own cross toolchain, Open2x's
# arm-open2x-linux- GCC 4.1.1 with glibc 2.3.6 (OABI), and its library pack
# with static SDL 1.2, SDL_image and SDL_mixer. Builds the game alone and the
# gp2x-package target, which zips the SD-card folder (docs/gp2x.md):
#
#   cmake -S . -B build-gp2x -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x-open2x.cmake \
#         -DORV_HOST_ASSETGEN=$PWD/build/tools/orvandelle-assets
#   cmake --build build-gp2x --target gp2x-package
#
# Untested here: no such toolchain is in Debian's archive (docs/gp2x.md).
#
#   ORV_GP2X_ROOT     the toolchain and library pack's folder (cache or
#                     environment), by default Open2x's usual place
#   ORV_GP2X_SDL_LIBS the static link line of SDL and what it was built with;
#                     match it to your library pack's SDL_image and SDL_mixer

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

if(NOT ORV_GP2X_ROOT)
  if(DEFINED ENV{ORV_GP2X_ROOT})
    set(ORV_GP2X_ROOT "$ENV{ORV_GP2X_ROOT}")
  else()
    set(ORV_GP2X_ROOT /opt/open2x/gcc-4.1.1-glibc-2.3.6)
  endif()
endif()
set(ORV_GP2X_ROOT "${ORV_GP2X_ROOT}" CACHE PATH "Folder of the Open2x toolchain and library pack")
# try_compile projects read this file again and need the root too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORV_GP2X_ROOT)

if(NOT EXISTS "${ORV_GP2X_ROOT}/bin/arm-open2x-linux-gcc")
  message(FATAL_ERROR "No arm-open2x-linux-gcc in ${ORV_GP2X_ROOT}/bin: install the Open2x toolchain "
    "(GCC 4.1.1, glibc 2.3.6) and its library pack there, or set ORV_GP2X_ROOT to their folder "
    "(docs/gp2x.md)")
endif()
set(CMAKE_C_COMPILER "${ORV_GP2X_ROOT}/bin/arm-open2x-linux-gcc")
set(CMAKE_CXX_COMPILER "${ORV_GP2X_ROOT}/bin/arm-open2x-linux-g++")

set(CMAKE_FIND_ROOT_PATH "${ORV_GP2X_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The ARM920T has no floating-point unit: floats are software routines.
set(CMAKE_C_FLAGS_INIT "-mcpu=arm920t -msoft-float")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm920t -msoft-float")
# CMake puts its own -O3 after the _INIT flags; the release flags are cache
# values so that -O2 stays.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# Console programs are linked statically: the firmware's own libraries are
# older than the pack's and differ between firmware versions.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# What the project's CMakeLists.txt reads:
#   ORV_GP2X          the console build: the game alone (the tools, tests
#                     and benchmarks are C++17, which GCC 4.1 cannot compile),
#                     C++03 under its GCC 4.1 name -std=c++98, warnings not
#                     made errors on a compiler nobody here runs, no
#                     -ffp-contract=off (below), SDL from the lines below,
#                     and the gp2x-package target
#   ORV_CONSOLE_PADS  the console's own pad numbering
#
# -ffp-contract first appears in GCC 4.6, with its fused multiply-add
# support; GCC 4.1 rejects the option as unrecognised. Nothing is lost: with
# -msoft-float on the ARM920T every float operation is a separate library
# call that rounds its own result, and GCC 4.1 has no fused multiply-add
# for this target to contract into, so products are rounded before they are
# added, as -ffp-contract=off asks elsewhere.
set(ORV_GP2X ON CACHE BOOL "Build for the GP2X console with its own toolchain")
set(ORV_CONSOLE_PADS ON CACHE BOOL "Read game pads with the console's button numbers")

set(ORV_GP2X_SDL_INCLUDE_DIRS "${ORV_GP2X_ROOT}/include/SDL;${ORV_GP2X_ROOT}/include" CACHE STRING
  "Where the library pack keeps SDL.h, SDL_image.h and SDL_mixer.h")
# SDL_image for PNG (libpng, zlib), SDL_mixer with the Ogg (Tremor) and
# tracker-module (MikMod) decoders console packs build it with, then SDL.
set(ORV_GP2X_SDL_LIBS
  "-L${ORV_GP2X_ROOT}/lib;-lSDL_image;-lpng;-lz;-lSDL_mixer;-lvorbisidec;-lmikmod;-lSDL;-lpthread;-lm" CACHE STRING "Static link line of SDL_image, SDL_mixer, SDL and what they need")
