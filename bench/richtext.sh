#!/usr/bin/env bash
# The rich text engine beside two other RTF-to-text converters, in the same run:
# whole-process `kelptool rtf2txt`, `unrtf --text` and `pandoc -f rtf -t plain` on the
# largest corpus file and on a generated 10 MB page (CPU seconds, median of RUNS, and
# MB/s of RTF), then bench_richtext for the engine alone (read, write, extraction, and a
# 1 MB page loaded and written back). Neither peer decodes \ansicpg932 text correctly:
# they are speed peers only. Prints figures; asserts nothing.
#   bench/richtext.sh [RUNS]     (default 3; pandoc runs once on the 10 MB page)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
KELP_BENCH_DEPS=1 "$root/scripts/setup.sh"
[[ -f "$root/build/build.ninja" ]] || cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target kelptool bench_richtext >/dev/null
tool="$root/build/src/tool/kelptool"
out="$root/bench/out"
mkdir -p "$out"

corpus=$(ls -S "$root"/../shared/corpus/rtf/*.rtf | head -n 1)
# The generator's page of one node, exactly as the document holds it.
"$tool" generate --nodes 1 --page-bytes 10485760 --seed 11 "$out/page10.kpa"
sed -n '/^<content>\r$/,/^<\/content>\r$/p' "$out/page10.kpa" | sed '1d;$d' >"$out/page10.rtf"

# cpu_of N CMD...: median user+system seconds of N runs (a failed run counts as n/a).
cpu_of() {
  local n=$1; shift
  local times=()
  for ((i = 0; i < n; i++)); do
    if ! timeout 900 /usr/bin/time -f '%U %S' -o "$out/time.txt" "$@" >/dev/null 2>&1; then
      echo "n/a"; return
    fi
    times+=("$(awk '{print $1 + $2}' "$out/time.txt")")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

row() { # label seconds bytes
  local label=$1 t=$2 bytes=$3
  if [[ $t == n/a ]]; then printf '  %-28s %10s\n' "$label" "failed"; return; fi
  printf '  %-28s %8.3f s  %8.1f MB/s\n' "$label" "$t" \
    "$(awk "BEGIN {print ($t > 0) ? $bytes / 1048576 / $t : 0}")"
}

for file in "$corpus" "$out/page10.rtf"; do
  bytes=$(stat -c %s "$file")
  n=$runs
  echo "== $(basename "$file"): $(awk "BEGIN {printf \"%.2f\", $bytes / 1048576}") MB, CPU time, median of $n runs"
  row "kelptool rtf2txt" "$(cpu_of "$n" "$tool" rtf2txt "$file")" "$bytes"
  row "unrtf --text" "$(cpu_of "$n" unrtf --text "$file")" "$bytes"
  pn=$n; ((bytes > 4194304)) && pn=1
  row "pandoc -f rtf -t plain ($pn)" "$(cpu_of "$pn" pandoc -f rtf -t plain "$file")" "$bytes"
done

echo "== engine alone (bench_richtext; CPU time and MB/s of RTF)"
KELP_BENCH_RTF="$corpus" "$root/build/bench/bench_richtext" --benchmark_min_time=0.5 2>/dev/null
rm -f "$out/time.txt"
