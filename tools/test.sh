#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: once in a
# plain build and once with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
usage() {
  cat <<'EOF'
usage: tools/test.sh [--help]
Installs the Debian packages Orvandelle needs (tools/setup.sh), then builds
and runs every test twice: in build/, and with AddressSanitizer and
UndefinedBehaviorSanitizer in build-sanitize/.
EOF
}
source "$(dirname "$0")/arguments.sh"
no_arguments "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"
jobs=$(nproc)

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --parallel "$jobs"
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs"

cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BENCH=OFF >/dev/null
cmake --build "$top/build-sanitize" --parallel "$jobs"
ctest --test-dir "$top/build-sanitize" --output-on-failure --parallel "$jobs"
