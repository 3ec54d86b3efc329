#!/usr/bin/env bash
# Whole-process timings of the document exports of kelptool on the generated 10,000-node,
# 100 MB document: flat text, hierarchical text and the assembled document RTF (plus OPML),
# each with its peak memory, beside baselines taken in the same run: reading the document
# alone (kelptool stat), reading and writing it again (kelptool convert), and writing the
# export's number of bytes with dd. Prints medians; asserts nothing.
#   bench/export.sh [RUNS]        (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"

show() { # label "median peak" [output bytes]
  local t=${2% *} m=${2#* }
  printf '%-28s %7.2fs  peak %7.1f MB' "$1" "$t" "$(awk "BEGIN {print $m / 1024}")"
  [[ -n "${3:-}" ]] && printf '  output %7.1f MB' "$(awk "BEGIN {print $3 / 1048576}")"
  printf '\n'
}

doc="$out/export.kpa"
"$tool" generate --nodes 10000 --page-bytes 10500 --depth 6 --seed 1 "$doc"
bytes=$(stat -c %s "$doc")
echo "== $(awk "BEGIN {printf \"%.1f\", $bytes / 1048576}") MB, 10000 nodes; median of $runs runs"
show "baseline: kelptool stat" "$(median_of "$runs" "$tool" stat "$doc")"
show "baseline: kelptool convert" "$(median_of "$runs" "$tool" convert --restore-tree "$doc" "$out/c.kpa")" "$bytes"
for format in text outline rtf opml; do
  timing=$(median_of "$runs" "$tool" export --format "$format" "$doc" "$out/e.$format")
  size=$(stat -c %s "$out/e.$format")
  show "export --format $format" "$timing" "$size"
  show "  baseline: dd of as many bytes" \
    "$(median_of "$runs" dd if=/dev/zero of="$out/dd.out" bs=1M count=$(( (size + 1048575) / 1048576 )) conv=fsync)"
done
rm -f "$out"/time.txt "$out"/c.kpa "$out"/e.* "$out"/dd.out
