#!/usr/bin/env bash
# Times the program's start up to the window shown, as a whole process under
# a private Xvfb server, and measures its peak memory:
#   bench/startup.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds bench/bench_startup, bench/bench_startup_floor and
# app/saldeklon (default: build-bench). Beside the program, an empty Qt
# window is timed the same way: the floor that no Qt Widgets program gets
# under on this machine. The data
# folder is a fresh one holding person 0's data file, so nobody's own data is
# read. Needs xvfb-run, hyperfine and /usr/bin/time.
set -euo pipefail

# -noreset: an X server resets itself whenever its last client leaves, which
# costs it some 80 ms of work that the next run would wait for. A desktop's
# server never resets between two program starts (the desktop's own clients
# stay connected), so neither may this one.
if [ -z "${SALDEKLON_IN_XVFB:-}" ]; then
    exec env SALDEKLON_IN_XVFB=1 xvfb-run -a -s "-noreset -screen 0 1920x1080x24" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
runs=${2:-100}
program=$build/bench/bench_startup
floor=$build/bench/bench_startup_floor
for p in "$program" "$floor"; do
    [ -x "$p" ] || { echo "$p is missing: build the targets bench_startup*" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_DATA_HOME/bolvenda64" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_DATA_HOME/bolvenda64" "$XDG_RUNTIME_DIR"
# Person 0 on December 2018, every other byte zero: the window opens on a
# month of 31 days, as it does for a person who has been saved before.
python3 - "$XDG_DATA_HOME/bolvenda64/saldek_lon0.dat" <<'EOF'
import struct, sys
with open(sys.argv[1], "wb") as f:
    f.write(struct.pack("<II", 2018, 12).ljust(503240, b"\0"))
EOF

# The timed program ends at once when its window is shown, so it leaves its
# lock on person 0 behind, and the next start would find a stale lock and
# take it over first. A start finds that only after a crash: each run
# starts without it, as a start after a normal close does.
#
# The disk is flushed before every start, the empty window's too. Taking
# the lock writes a file, and removing it another change; the file system
# writes both out while whatever starts next runs. Without the flush a start
# after the program took 2 to 7 ms longer than one after the empty window,
# so that runs one after the other counted against the program, and runs in
# turns against the empty window.
lock=$XDG_DATA_HOME/bolvenda64/saldek_lon0.dat.lock

# Users start the window through the small `saldeklon`, which execs the
# full program. A copy of it, laid out as in the build tree (app/ beside
# libexec/saldeklon/), starts the timed program in the full program's
# place: the start as users make it.
launcher=$build/app/saldeklon
[ -x "$launcher" ] || { echo "$launcher is missing: build the target saldeklon" >&2; exit 1; }
mkdir -p "$work/app" "$work/libexec/saldeklon"
cp "$launcher" "$work/app/saldeklon"
ln -s "$program" "$work/libexec/saldeklon/saldeklon"

echo "== Start till visat fönster ($runs körningar, Xvfb på $DISPLAY)"
hyperfine --shell=none --warmup 5 --runs "$runs" --export-json "$work/times.json" \
    --prepare "sh -c 'rm -f $lock && sync'" "$program" "$work/app/saldeklon" "$floor" \
    "$floor printer"
python3 - "$work/times.json" <<'EOF'
import json, statistics, sys
for result in json.load(open(sys.argv[1]))["results"]:
    times = result["times"]
    print(f"median {statistics.median(times) * 1000:6.1f} ms, user+system "
          f"{(result['user'] + result['system']) * 1000:5.1f} ms "
          f"over {len(times)} runs: {result['command']}")
EOF

# The same starts taken in turns, the program, the program through
# `saldeklon` and the empty window, so that a machine that grows slower or
# faster during the runs moves all alike: the ratio of the program's median
# to the empty window's is the figure the start-up target is set in.
echo "== Turvis: programmet, genom saldeklon och det tomma fönstret ($runs varv)"
python3 - "$program" "$work/app/saldeklon" "$floor" "$lock" "$runs" <<'EOF'
import os, statistics, sys, time
program, launched, floor, lock = sys.argv[1:5]
runs = int(sys.argv[5])
def start(path):
    if os.path.exists(lock):
        os.unlink(lock)
    os.sync()
    began = time.perf_counter()
    os.waitpid(os.posix_spawn(path, [path], os.environ), 0)
    return (time.perf_counter() - began) * 1000
for _ in range(5):
    start(program), start(launched), start(floor)
rounds = [(start(program), start(launched), start(floor)) for _ in range(runs)]
p, l, f = (statistics.median(r[i] for r in rounds) for i in range(3))
print(f"median {p:6.1f} ms program, {l:6.1f} ms through saldeklon, {f:6.1f} ms empty window: "
      f"{p / f:.2f} and {l / f:.2f} times")
EOF

echo "== Största minnesanvändning (maximum resident set size, 20 körningar)"
for _ in $(seq 20); do
    rm -f "$lock"
    /usr/bin/time -f %M -o "$work/rss" "$program"
    cat "$work/rss"
done | sort -n | python3 -c '
import statistics, sys
kb = [int(line) for line in sys.stdin]
print(f"peak RSS: median {statistics.median(kb) / 1024:.1f} MB, largest {max(kb) / 1024:.1f} MB")'
