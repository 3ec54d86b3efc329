#!/usr/bin/env bash
# Configures and builds one flavour of the project into its own build folder.
#   scripts/build.sh [normal|sanitize|fuzz]   (default normal)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-normal}
jobs=${KELP_JOBS:-$(nproc)}
# Warnings as errors with KELP_WERROR=1, not with KELP_WERROR=0; unset, the build folder
# keeps what it was configured with, so a benchmark after the tests does not rebuild it all.
werror=()
case "${KELP_WERROR:-}" in
  1) werror=(-DKELP_WERROR=ON) ;;
  0) werror=(-DKELP_WERROR=OFF) ;;
esac

case "$flavour" in
  normal)
    dir="$root/build"
    args=("${werror[@]}") ;;
  sanitize)
    dir="$root/build-sanitize"
    args=("${werror[@]}" -DKELP_SANITIZE=ON -DKELP_BUILD_GUI=OFF -DKELP_BUILD_BENCH=OFF
          -DCMAKE_BUILD_TYPE=Debug) ;;
  fuzz)
    dir="$root/build-fuzz"
    args=(-DKELP_FUZZ=ON -DKELP_BUILD_TESTS=OFF -DKELP_BUILD_GUI=OFF -DKELP_BUILD_BENCH=OFF
          -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  *) echo "usage: scripts/build.sh [normal|sanitize|fuzz]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
