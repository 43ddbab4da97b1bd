# Cross build for today's aarch64 Linux handhelds, against the libraries the
# handheld package ships (tools/handheld.sh): Debian's aarch64-linux-gnu
# compiler (GCC 12), bound to glibc 2.17 so that the program runs on the
# firmwares' older C libraries.
#
#   bash tools/handheld.sh        (or by hand, after tools/handheld-libs.sh:)
#   cmake -S . -B build-handheld/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DORV_HANDHELD_STAGE=build-handheld/stage-aarch64

set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ORV_HANDHELD_TRIPLET aarch64-linux-gnu)
# The first glibc version of Debian's arm64 port.
set(ORV_GLIBC_FLOOR GLIBC_2.17)
include(${CMAKE_CURRENT_LIST_DIR}/handheld-linux.cmake)
