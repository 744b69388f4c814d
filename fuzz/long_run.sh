#!/usr/bin/env bash
# Long fuzz runs: each target for MINUTES with WORKERS processes (libFuzzer's fork mode), from
# the committed seeds plus whatever earlier long runs kept, in build-fuzz/. Prints, per target,
# the executions, the coverage reached and whether anything was found (crash-*, leak-*,
# timeout-*, oom-* files beside the log).
#   fuzz/long_run.sh MINUTES [WORKERS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:?usage: fuzz/long_run.sh MINUTES [WORKERS] [TARGET...]}
workers=${2:-2}
shift $(($# < 2 ? $# : 2))
. "$top/fuzz/targets.sh"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$top"/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

fuzz="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON -DTW_SANITIZE=ON \
  -DTW_TOOLS=OFF -DTW_BENCH=OFF >/dev/null
for target in "${targets[@]}"; do
  cmake --build "$fuzz" -j"$(nproc)" --target "fuzz_$target" >/dev/null
done

for target in "${targets[@]}"; do
  name=fuzz_$target
  corpus="$fuzz/long/$name/corpus"
  out="$fuzz/long/$name"
  mkdir -p "$corpus"
  cp -n "$top/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  start=$(date +%s)
  (cd "$out" && "$fuzz/$name" -fork="$workers" -ignore_crashes=1 -max_total_time=$((minutes * 60)) \
    -rss_limit_mb=2048 -max_len="$(tw_fuzz_max_len "$target")" -artifact_prefix="$out/" "$corpus" >"$out/log" 2>&1) || true
  # Fork mode reports "#<execs>: cov: <edges> ft: <features> corp: <inputs>/<size> ... crashes: <n>".
  last=$(grep -E '^#[0-9]+: cov:' "$out/log" | tail -1 || true)
  found=$(find "$out" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  echo "$target: $((($(date +%s) - start) / 60)) min, $workers workers: ${last:-no stats (see $out/log)}; findings: $found"
done
