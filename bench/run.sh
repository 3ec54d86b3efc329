#!/usr/bin/env bash
# Whole-process timings of kelptool on generated documents, each beside a baseline taken
# in the same run: cp of the same file for plain I/O, gzip -9 / gzip -d of the same bytes
# for compression. Prints medians and peak memory; asserts nothing.
#   bench/run.sh [RUNS]        (default 5; the 100 MB document uses at most 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"

row() { # label, our "median peak", baseline label, baseline "median peak", file bytes
  local label=$1 ours=$2 blabel=$3 base=$4 bytes=$5
  local t=${ours% *} m=${ours#* } bt=${base% *}
  local ratio="n/a"
  if awk "BEGIN {exit !($bt > 0)}"; then ratio=$(awk "BEGIN {printf \"%.2f\", $t / $bt}"); fi
  local memx
  memx=$(awk "BEGIN {printf \"%.2f\", $m * 1024 / $bytes}")
  printf '%-26s %8.2fs  peak %7.1f MB (%sx file) | %-14s %8.2fs  ratio %s\n' \
    "$label" "$t" "$(awk "BEGIN {print $m / 1024}")" "$memx" "$blabel" "$bt" "$ratio"
}

bench_doc() { # name nodes page-bytes runs
  local name=$1 nodes=$2 page=$3 n=$4
  local kpa="$out/$name.kpa" kpz="$out/$name.kpz"
  "$tool" generate --nodes "$nodes" --page-bytes "$page" --depth 6 --seed 1 "$kpa"
  "$tool" convert --restore-tree "$kpa" "$kpz"
  local bytes zbytes
  bytes=$(stat -c %s "$kpa"); zbytes=$(stat -c %s "$kpz")
  echo "== $name: $nodes nodes, $(awk "BEGIN {printf \"%.1f\", $bytes / 1048576}") MB .kpa," \
       "$(awk "BEGIN {printf \"%.1f\", $zbytes / 1048576}") MB .kpz, median of $n runs"
  local cp_t gz_t gunz_t
  cp_t=$(median_of "$n" cp "$kpa" "$out/copy.kpa")
  gzip -9 -c "$kpa" >"$out/$name.gz"
  gz_t=$(median_of "$n" sh -c "gzip -9 -c '$kpa' > '$out/tmp.gz'")
  gunz_t=$(median_of "$n" sh -c "gzip -d -c '$out/$name.gz' > '$out/tmp.out'")
  row "convert .kpa -> .kpa" "$(median_of "$n" "$tool" convert --restore-tree "$kpa" "$out/o.kpa")" \
      "cp" "$cp_t" "$bytes"
  row "convert .kpa -> .kpz" "$(median_of "$n" "$tool" convert --restore-tree "$kpa" "$out/o.kpz")" \
      "gzip -9" "$gz_t" "$bytes"
  row "convert .kpz -> .kpa" "$(median_of "$n" "$tool" convert --restore-tree "$kpz" "$out/p.kpa")" \
      "gzip -d" "$gunz_t" "$bytes"
  row "stat .kpa" "$(median_of "$n" "$tool" stat "$kpa")" "cp" "$cp_t" "$bytes"
  row "stat .kpz" "$(median_of "$n" "$tool" stat "$kpz")" "gzip -d" "$gunz_t" "$bytes"
  cmp -s "$out/p.kpa" "$kpa" && echo "   (.kpz -> .kpa gives the original bytes back)"
}

bench_doc small 100 2000 "$runs"
bench_doc large 10000 10500 $(( runs < 3 ? runs : 3 ))
rm -f "$out"/time.txt "$out"/copy.kpa "$out"/tmp.gz "$out"/tmp.out "$out"/o.kpa "$out"/o.kpz "$out"/p.kpa
