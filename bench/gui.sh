#!/usr/bin/env bash
# Window timings on generated documents, on the offscreen platform (no display needed):
# the time from start until the first page of a 100 MB document is shown, and moving the
# focus between two nodes with 1 MB pages. Prints figures; asserts nothing.
#   bench/gui.sh [RUNS]        (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target kelpwood kelptool bench_gui_pageswitch >/dev/null
tool="$root/build/src/tool/kelptool"
out="$root/bench/out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KELPWOOD_HOME="$home" KELPWOOD_PROMPTS=stderr

big="$out/gui-large.kpa"
[[ -f "$big" ]] || "$tool" generate --nodes 10000 --page-bytes 10000 --seed 1 "$big"
echo "== start until the first page is shown: $(awk "BEGIN {printf \"%.1f\", $(stat -c %s "$big") / 1048576}") MB, 10,000 nodes"
for ((i = 0; i < runs; i++)); do
  KELPWOOD_EXIT_AFTER_FIRST_PAGE=1 "$root/build/src/app/kelpwood" "$big" 2>/dev/null
done

two="$out/gui-two-pages.kpa"
[[ -f "$two" ]] || "$tool" generate --nodes 2 --page-bytes 1000000 --seed 1 "$two"
echo "== focus changes between two nodes with 1 MB pages"
"$root/build/bench/bench_gui_pageswitch" "$two" 10 2>/dev/null
