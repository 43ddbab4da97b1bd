# Cross build for the console's CPU: ARMv4T (ARM920T), no floating-point
# unit, with Debian's arm-linux-gnueabi compiler (GCC 12) against the armel
# development root that tools/arm-root.sh unpacks. The programs run under
# qemu-arm (CMAKE_CROSSCOMPILING_EMULATOR), so the tests run as on the host.
#
#   bash tools/arm-root.sh build-arm-root
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/armv4t-linux-gnueabi.cmake \
#         -DORV_ARM_ROOT=build-arm-root
#
# The root comes from the cache variable ORV_ARM_ROOT (a relative path is
# taken from the folder cmake runs in) or, when that is not given, the
# environment variable of the same name (an absolute path).
#
# These binaries prove the code on the console's instruction set and its
# software floating point; they do not run on the console itself (Debian's
# armel is the EABI with a newer C library than the console's).

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv4t)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
# Debian's multiarch folder names, for find_library and package configs.
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

if(NOT ORV_ARM_ROOT AND DEFINED ENV{ORV_ARM_ROOT})
  set(ORV_ARM_ROOT "$ENV{ORV_ARM_ROOT}")
endif()
set(ORV_ARM_ROOT "${ORV_ARM_ROOT}" CACHE PATH "The armel development root made by tools/arm-root.sh")
# The compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORV_ARM_ROOT)
if(NOT ORV_ARM_ROOT)
  message(FATAL_ERROR "No armel root given: make one with 'bash tools/arm-root.sh DIR', "
                      "then pass -DORV_ARM_ROOT=DIR (or set the environment variable ORV_ARM_ROOT).")
endif()
# tools/arm-root.sh writes this file last: without it the root is missing or
# half made.
if(NOT EXISTS "${ORV_ARM_ROOT}/.arm-root-complete")
  message(FATAL_ERROR "No complete armel root at ${ORV_ARM_ROOT}: make it with "
                      "'bash tools/arm-root.sh ${ORV_ARM_ROOT}'.")
endif()

find_program(ORV_QEMU_ARM qemu-arm)
if(NOT ORV_QEMU_ARM)
  message(FATAL_ERROR "qemu-arm not found: install qemu-user (bash tools/setup.sh does).")
endif()
# arm926 runs ARMv4T code and the ARMv5TE code of Debian's armel libraries
# (an ARMv4T model would stop at the first such instruction in libc).
set(CMAKE_CROSSCOMPILING_EMULATOR "${ORV_QEMU_ARM};-cpu;arm926;-L;${ORV_ARM_ROOT}")

# -fno-pie: the console's programs are not position independent, and fixed
# addresses let the instruction counter (bench/arm) find a function by its
# symbol. -ffp-contract=off as everywhere in this project. -Wno-psabi: GCC
# notes, dozens of times, that GCC 7.1 changed how some structures are
# passed; everything the ARM build links is built by one GCC.
set(ORV_ARM_FLAGS "-march=armv4t -mtune=arm920t -marm -mfloat-abi=soft -ffp-contract=off -fno-pie -Wno-psabi")
set(CMAKE_C_FLAGS_INIT "${ORV_ARM_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ORV_ARM_FLAGS}")
# The libraries' own dependencies are found through rpath-link; libpulse
# loads a private library from a folder of its own.
set(ORV_ARM_LIBS "${ORV_ARM_ROOT}/usr/lib/arm-linux-gnueabi")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-no-pie -Wl,-rpath-link,${ORV_ARM_LIBS}:${ORV_ARM_ROOT}/lib/arm-linux-gnueabi:${ORV_ARM_LIBS}/pulseaudio")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

# CMake would put its own -O3 after the flags above: the optimisation is set
# here, as cache values, for both build types the project uses.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Release: -O2, as the console's build")
endif()
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g -DNDEBUG" CACHE STRING "")

# Libraries, headers and package configs from the root only; programs (the
# host's pkg-config among them) from the host.
set(CMAKE_FIND_ROOT_PATH "${ORV_ARM_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${ORV_ARM_LIBS}/pkgconfig:${ORV_ARM_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ORV_ARM_ROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# The console's pad numbering in the input module (desktop builds read a
# game-controller layout instead).
set(ORV_CONSOLE_PADS ON CACHE BOOL "Read pad 0 in the GP2X's button numbering")
