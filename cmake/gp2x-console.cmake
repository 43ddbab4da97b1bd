# Toolchain file for the GP2X console with the toolchain this project builds
# (tools/console-toolchain.sh): clang for the ARM920T's old ABI, newlib on
# Linux 2.4 system calls, static SDL 1.2, SDL_image (PNG) and SDL_mixer
# (WAV). Builds the game and its trace tool, both static programs the
# console's 2.4 kernel runs (tools/console.sh builds and packs them).
#
#   ORV_CONSOLE_TOOLCHAIN  the toolchain's folder (cache or environment),
#                          by default build-console/toolchain

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

if(NOT ORV_CONSOLE_TOOLCHAIN AND DEFINED ENV{ORV_CONSOLE_TOOLCHAIN})
  set(ORV_CONSOLE_TOOLCHAIN "$ENV{ORV_CONSOLE_TOOLCHAIN}")
endif()
if(NOT ORV_CONSOLE_TOOLCHAIN)
  get_filename_component(ORV_CONSOLE_TOOLCHAIN "${CMAKE_CURRENT_LIST_DIR}/../build-console/toolchain" ABSOLUTE)
endif()
set(ORV_CONSOLE_TOOLCHAIN "${ORV_CONSOLE_TOOLCHAIN}" CACHE PATH "The console toolchain's folder")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORV_CONSOLE_TOOLCHAIN)
if(NOT EXISTS "${ORV_CONSOLE_TOOLCHAIN}/stamp")
  message(FATAL_ERROR "No console toolchain at '${ORV_CONSOLE_TOOLCHAIN}': build it with "
                      "'bash tools/console-toolchain.sh'.")
endif()

set(CMAKE_C_COMPILER "${ORV_CONSOLE_TOOLCHAIN}/bin/oabi-cc")
set(CMAKE_CXX_COMPILER "${ORV_CONSOLE_TOOLCHAIN}/bin/oabi-c++")
set(CMAKE_AR "${ORV_CONSOLE_TOOLCHAIN}/bin/oabi-ar" CACHE FILEPATH "")
set(CMAKE_RANLIB "${ORV_CONSOLE_TOOLCHAIN}/bin/oabi-ranlib" CACHE FILEPATH "")
# The wrapper links every program statically with its own start-up code.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH "${ORV_CONSOLE_TOOLCHAIN}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${ORV_CONSOLE_TOOLCHAIN}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(ENV{PKG_CONFIG_PATH} "")

# No run path and no shared libraries on the console.
set(CMAKE_SKIP_RPATH ON CACHE BOOL "" FORCE)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "As the desktop's build: -O2 -g")
endif()

# What the project's CMakeLists.txt reads:
#   ORV_CONSOLE       the game and the trace tool, nothing more
#   ORV_CONSOLE_PADS  the console's own pad numbering
set(ORV_CONSOLE ON CACHE BOOL "Build the game and trace tool for the GP2X console")
set(ORV_CONSOLE_PADS ON CACHE BOOL "Read game pads with the console's button numbers")
