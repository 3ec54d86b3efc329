#!/usr/bin/env bash
# Sets up, builds and starts Kelpwood. Until the window exists this builds everything and
# shows the statistics of a document: the one given, else a generated sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" normal
tool="$root/build/src/tool/kelptool"
doc=${1:-}
if [[ -z "$doc" ]]; then
  doc="$root/build/sample.kpa"
  "$tool" generate --nodes 200 --page-bytes 4000 --depth 4 --seed 1 "$doc"
fi
"$tool" stat "$doc"
