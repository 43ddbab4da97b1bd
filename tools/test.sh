#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: once in a
# plain build and once with AddressSanitizer and UndefinedBehaviorSanitizer
# (with the soak); then runs each fuzz target for a minute in a clang build.
set -euo pipefail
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

# Fuzzing: a clang build of its own (the game's code and the fuzz targets
# only); each target runs for 60 s from its seed corpus (label fuzz).
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_FUZZ=ON >/dev/null
cmake --build "$top/build-fuzz" --parallel "$jobs"
ctest --test-dir "$top/build-fuzz" --output-on-failure --parallel "$jobs" -L fuzz
