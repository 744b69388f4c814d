#!/usr/bin/env python3
# A process's time on a CPU over an interval, from the time the scheduler counted for each of its
# threads (/proc/PID/task/TID/schedstat, nanoseconds), over the time that passed between the two
# readings: "thread-name percent" per thread name, then "TOTAL percent"; with --total, only the
# total's number. A thread that ends meanwhile takes its time with it; one that begins counts whole.
# usage: bench/cpu_sample.py PID SECONDS [--total]
import os
import sys
import time

pid, secs = sys.argv[1], float(sys.argv[2])
total_only = '--total' in sys.argv[3:]


def read():
    out = {}
    for tid in os.listdir(f'/proc/{pid}/task'):
        try:
            with open(f'/proc/{pid}/task/{tid}/comm') as f:
                name = f.read().rstrip('\n')
            with open(f'/proc/{pid}/task/{tid}/schedstat') as f:
                ns = int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            continue
        out[tid] = (name, ns)
    return out, time.monotonic_ns()


a, t0 = read()
time.sleep(secs)
b, t1 = read()
elapsed = t1 - t0
per = {}
for tid, (name, ns) in b.items():
    per[name] = per.get(name, 0) + ns - a.get(tid, (name, 0))[1]
if total_only:
    print(f'{100.0 * sum(per.values()) / elapsed:.3f}')
else:
    for name, ns in sorted(per.items()):
        print(f'{name}\t{100.0 * ns / elapsed:.2f}')
    print(f'TOTAL\t{100.0 * sum(per.values()) / elapsed:.2f}')
