# Shared by the whole-process benchmarks: set up, build, and time commands.
# Sourced after root is set; sets tool and out.
KELP_BENCH_DEPS=1 "$root/scripts/setup.sh"
"$root/scripts/build.sh" normal >/dev/null
tool="$root/build/src/tool/kelptool"
out="$root/bench/out"
mkdir -p "$out"

# median_of N CMD...: runs CMD N times; prints "median-seconds peak-kB".
median_of() {
  local n=$1; shift
  local times=() peak=0
  for ((i = 0; i < n; i++)); do
    local line
    /usr/bin/time -f '%e %M' -o "$out/time.txt" "$@" >/dev/null 2>&1 || true
    line=$(tail -n 1 "$out/time.txt")
    times+=("${line% *}")
    local kb=${line#* }
    ((kb > peak)) && peak=$kb
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "$median $peak"
}
