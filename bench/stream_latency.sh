#!/usr/bin/env bash
# The sound-effect stream's latency through each real sound server (bench/servers.sh): for each
# request size, a stream of the program's whole latency (28 ms) asking that many frames at a
# time, its latency read 20 times (bench/stream_latency.c); the smallest, the median and the
# largest. The largest is about the longest a sound started at the worst moment waits.
# usage: bench/stream_latency.sh [request-frames...]   (512 256)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
. "$top/bench/servers.sh"
trap 'stop_servers; rm -rf "$work"' EXIT
cc -O2 "$top/bench/stream_latency.c" -o "$work/latency" -lpulse
start_servers "$work"
requests=("$@")
[ ${#requests[@]} -gt 0 ] || requests=(512 256)
printf '%-12s %8s %8s %8s %8s   (ms)\n' server request min median max
for s in $SERVERS; do
  for request in "${requests[@]}"; do
    PULSE_SERVER=${s#*=} "$work/latency" 28 "$request" 20 | sort -n |
      awk -v s="${s%%=*}" -v r="$request" '{v[NR] = $1} END {printf "%-12s %8d %8.1f %8.1f %8.1f\n", s, r, v[1], v[int((NR + 1) / 2)], v[NR]}'
  done
done
