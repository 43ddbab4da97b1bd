# Cross build for today's 32-bit ARM Linux handhelds (armhf: ARMv7 with a
# VFP unit, hard-float calling convention), against the libraries the
# handheld package ships (tools/handheld.sh): Debian's arm-linux-gnueabihf
# compiler (GCC 12) with its defaults (-march=armv7-a+fp -mthumb), bound to
# glibc 2.4 so that the program runs on the firmwares' older C libraries.
#
#   bash tools/handheld.sh        (or by hand, after tools/handheld-libs.sh:)
#   cmake -S . -B build-handheld/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-linux-gnueabihf.cmake \
#         -DORV_HANDHELD_STAGE=build-handheld/stage-armhf

set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ORV_HANDHELD_TRIPLET arm-linux-gnueabihf)
# The first glibc version of the ARM EABI ports.
set(ORV_GLIBC_FLOOR GLIBC_2.4)
include(${CMAKE_CURRENT_LIST_DIR}/handheld-linux.cmake)
