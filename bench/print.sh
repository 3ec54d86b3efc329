#!/usr/bin/env bash
# Printing a generated 1,000-node / 10 MB document, in the same run: whole-process
# `kelptool print --pdf` beside LibreOffice converting the same document's RTF export to
# PDF (`soffice --headless --convert-to pdf`), wall seconds, median of RUNS; then the time
# document print takes until the preview shows its first page. Prints figures; asserts
# nothing.
#   bench/print.sh [RUNS]     (default 3; LibreOffice runs once when RUNS > 1 takes long)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
KELP_BENCH_DEPS=1 "$root/scripts/setup.sh"
[[ -f "$root/build/build.ninja" ]] || cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target kelptool bench_gui_printpreview >/dev/null
tool="$root/build/src/tool/kelptool"
out="$root/bench/out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# An empty program folder: the settings' defaults, the same for every run.
export KELPWOOD_HOME="$home"

doc="$out/print-10mb.kpa"
[[ -f "$doc" ]] || "$tool" generate --nodes 1000 --page-bytes 10000 --seed 1 "$doc"
"$tool" export --format rtf "$doc" "$out/print-10mb.rtf" >/dev/null

# wall_of N CMD...: median wall seconds of N runs (a failed run counts as n/a).
wall_of() {
  local n=$1; shift
  local times=()
  for ((i = 0; i < n; i++)); do
    if ! timeout 1800 /usr/bin/time -f '%e' -o "$out/time.txt" "$@" >/dev/null 2>&1; then
      echo "n/a"; return
    fi
    times+=("$(cat "$out/time.txt")")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

echo "== $(awk "BEGIN {printf \"%.1f\", $(stat -c %s "$doc") / 1048576}") MB document, 1,000 nodes: to PDF, wall seconds, median of $runs"
printf '  %-44s %8s s\n' "kelptool print --pdf (A4, 600 dpi)" \
  "$(wall_of "$runs" "$tool" print --pdf "$out/print-kelp.pdf" "$doc")"
printf '  %-44s %s pages\n' "" "$(pdfinfo "$out/print-kelp.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')"
lo_home=$(mktemp -d)
printf '  %-44s %8s s\n' "soffice --headless --convert-to pdf (RTF)" \
  "$(wall_of "$runs" soffice -env:UserInstallation=file://"$lo_home" --headless \
      --convert-to pdf --outdir "$out" "$out/print-10mb.rtf")"
printf '  %-44s %s pages\n' "" "$(pdfinfo "$out/print-10mb.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')"
rm -rf "$lo_home" "$out/time.txt"

echo "== document print until the preview shows its first page"
"$root/build/bench/bench_gui_printpreview" "$doc" "$runs" 2>/dev/null
