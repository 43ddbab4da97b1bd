# What the two handheld toolchain files (aarch64-linux-gnu.cmake,
# armhf-linux-gnueabihf.cmake) share. Each sets ORV_HANDHELD_TRIPLET (the
# compiler's prefix and Debian's multiarch name) and ORV_GLIBC_FLOOR (the
# oldest glibc symbol version, the first of the port) before including it.
#
# The stage (ORV_HANDHELD_STAGE, or the environment variable of that name)
# is what tools/handheld-libs.sh makes: the SDL 1.2, SDL_image, SDL_mixer and
# stb headers, the libraries the package ships, and pkg-config files that
# name them. The game links those libraries and nothing else beyond the
# firmware's C and C++ runtimes.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ORV_HANDHELD_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ORV_HANDHELD_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ORV_HANDHELD_TRIPLET})

if(NOT ORV_HANDHELD_STAGE AND DEFINED ENV{ORV_HANDHELD_STAGE})
  set(ORV_HANDHELD_STAGE "$ENV{ORV_HANDHELD_STAGE}")
endif()
set(ORV_HANDHELD_STAGE "${ORV_HANDHELD_STAGE}" CACHE PATH
    "The headers and shipped libraries made by tools/handheld-libs.sh")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORV_HANDHELD_STAGE ORV_HANDHELD_TRIPLET ORV_GLIBC_FLOOR)
if(NOT ORV_HANDHELD_STAGE OR NOT EXISTS "${ORV_HANDHELD_STAGE}/.stage-complete")
  message(FATAL_ERROR "No complete handheld stage at '${ORV_HANDHELD_STAGE}': make it with "
                      "'bash tools/handheld.sh' (or tools/handheld-libs.sh) and pass -DORV_HANDHELD_STAGE=DIR.")
endif()

# The build makes the game and its trace tool only (CMakeLists.txt), with
# the desktop's release flags; -ffp-contract=off comes from CMakeLists.txt.
set(ORV_HANDHELD ON CACHE BOOL "Build the game and trace tool for the handheld package")
set(ORV_GLIBC_FLOOR "${ORV_GLIBC_FLOOR}" CACHE STRING "The oldest glibc symbol version the port has")
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "As the desktop's build: -O2 -g")
endif()

# The libraries are found beside the game on the handheld (the launcher's
# LD_LIBRARY_PATH): no run path in any program.
set(CMAKE_SKIP_RPATH ON CACHE BOOL "No run path: the launcher names the libraries' folder" FORCE)
set(ORV_HANDHELD_LIBS "${ORV_HANDHELD_STAGE}/lib")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${ORV_HANDHELD_LIBS}")

set(CMAKE_FIND_ROOT_PATH "${ORV_HANDHELD_STAGE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${ORV_HANDHELD_LIBS}/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(ENV{PKG_CONFIG_PATH} "")
