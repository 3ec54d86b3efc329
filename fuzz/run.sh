#!/usr/bin/env bash
# Runs every fuzz target.
#   fuzz/run.sh --seeds-only        each target once over its seed corpus (CI)
#   fuzz/run.sh [SECONDS [TARGET]]  each target (or one) for SECONDS, default 300
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build-fuzz/fuzz"
seeds_only=0
seconds=300
target=""
if [[ "${1:-}" == "--seeds-only" ]]; then
  seeds_only=1
else
  seconds=${1:-300}
  target=${2:-}
fi
status=0
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for exe in "$bin"/fuzz_*; do
  [[ -x "$exe" ]] || continue
  name=$(basename "$exe")
  [[ -n "$target" && "$name" != "$target" ]] && continue
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  mkdir -p "$seeds"
  opts=(-rss_limit_mb=2048 -timeout=20 -max_len=1048576)
  if [[ $seeds_only == 1 ]]; then
    echo "== $name over $(ls "$seeds" | wc -l) seeds"
    "$exe" "${opts[@]}" -runs=0 "$seeds" 2>&1 | tail -n 2 || status=1
  else
    work="$root/fuzz/out/$name"
    mkdir -p "$work"
    echo "== $name for ${seconds}s"
    "$exe" "${opts[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$work/" "$work" "$seeds" 2>&1 | tail -n 15 || status=1
  fi
done
exit $status
