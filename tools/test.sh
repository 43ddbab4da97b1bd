#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: once in a
# plain build and once with AddressSanitizer and UndefinedBehaviorSanitizer
# (with the soak); then the web page and its trace tool against the plain
# build (the tests labelled web); then runs each fuzz target for a minute in
# a clang build; then the ARM build under the emulator (the tests labelled
# arm); then the handheld package and its tests under the emulator (labelled
# handheld); then the console's toolchain, program and tests (labelled
# console).
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: tools/test.sh [--help]
Installs the Debian packages Orvandelle needs (tools/setup.sh), then builds
and runs every test twice: in build/, and with AddressSanitizer and
UndefinedBehaviorSanitizer in build-sanitize/ (the soak included); builds
the web page in build-web/ (tools/web.sh) and runs the tests labelled web
under node and headless Chromium; runs each fuzz target for a minute in
build-fuzz/; then builds for the console's ARMv4T CPU in build-arm/ and runs
the tests labelled arm under qemu-arm; then builds the handheld package in
build-handheld/ (tools/handheld.sh) and runs the tests labelled handheld
under qemu on its stand-in firmware roots; then builds the GP2X console's
toolchain, game and trace tool in build-console/ (tools/console.sh) and runs
the tests labelled console under an ARMv4T core.
USAGE
}
source "$(dirname "$0")/arguments.sh"
no_arguments "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"
jobs=$(nproc)

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --parallel "$jobs"
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs"

# Ninja here, Make above: both generators stay in use. A folder made earlier
# with the other generator is made anew.
if [ -f "$top/build-sanitize/CMakeCache.txt" ] &&
   ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$top/build-sanitize/CMakeCache.txt"; then
  rm -rf "$top/build-sanitize"
fi
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BENCH=OFF >/dev/null
cmake --build "$top/build-sanitize" --parallel "$jobs"
ctest --test-dir "$top/build-sanitize" --output-on-failure --parallel "$jobs"

# The web page and the trace tool for node (cmake/web.cmake), compared with
# the plain build above: the same traces and pictures, and the page itself in
# headless Chromium (label web).
bash "$top/tools/web.sh" --no-serve
ctest --test-dir "$top/build-web" -L web --output-on-failure --parallel "$jobs"

# Fuzzing: a clang build of its own (the game's code and the fuzz targets
# only); each target runs for 60 s from its seed corpus (label fuzz).
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_FUZZ=ON >/dev/null
cmake --build "$top/build-fuzz" --parallel "$jobs"
ctest --test-dir "$top/build-fuzz" --output-on-failure --parallel "$jobs" -L fuzz

# The console's CPU (cmake/armv4t-linux-gnueabi.cmake) under qemu-arm: every
# unit test, the instruction counter's test, and the same traces and assets
# as the plain build above. The armel root lives beside the builds.
bash "$top/tools/arm-root.sh" "$top/build-arm-root"
cmake -S "$top" -B "$top/build-arm" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/armv4t-linux-gnueabi.cmake" \
  -DORV_ARM_ROOT="$top/build-arm-root" -DORV_HOST_BUILD="$top/build" >/dev/null
cmake --build "$top/build-arm" --parallel "$jobs"
ctest --test-dir "$top/build-arm" -L arm -LE 'soak|fuzz' --output-on-failure --parallel "$jobs"

# Today's handhelds (tools/handheld.sh): the aarch64 and armhf package, its
# libraries and the stand-in firmware roots in build-handheld/, then its
# tests (tests/handheld, a project of their own) against the plain build.
bash "$top/tools/handheld.sh"
cmake -S "$top/tests/handheld" -B "$top/build-handheld/tests" -DORV_HOST_BUILD="$top/build" >/dev/null
cmake --build "$top/build-handheld/tests" --parallel "$jobs"
ctest --test-dir "$top/build-handheld/tests" -L handheld --output-on-failure --parallel "$jobs"

# The GP2X console itself (tools/console.sh): the toolchain built from
# Debian's sources, the static game and trace tool, then their tests
# (tests/console, a project of its own) under an ARMv4T core against the
# plain build.
bash "$top/tools/console.sh"
cmake -S "$top/tests/console" -B "$top/build-console/tests" -DORV_HOST_BUILD="$top/build" >/dev/null
cmake --build "$top/build-console/tests" --parallel "$jobs"
ctest --test-dir "$top/build-console/tests" -L console --output-on-failure --parallel "$jobs"
