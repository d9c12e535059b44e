#!/usr/bin/env bash
# Times `saldeklon split 2018-01-10 16:00 23:30 0:30` as a whole process,
# with no display and no data folder:
#   bench/split.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds app/saldeklon and libexec/saldeklon/saldeklon (default:
# build-bench). Beside them, the floors under it are timed the same way: a
# process that does nothing (/bin/true), one that does nothing but load Qt
# Core (what the agreements' reader would add to `saldeklon`, which links no
# Qt), and one that loads the Qt libraries the full program links (both
# built here with the compiler). Needs hyperfine, g++ and pkg-config.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
runs=${2:-200}
program=$build/app/saldeklon
[ -x "$program" ] || { echo "$program is missing: build the target saldeklon" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export XDG_DATA_HOME=$work/none XDG_CONFIG_HOME=$work/none XDG_RUNTIME_DIR=$work
echo 'int main() { return 0; }' > "$work/floor.cpp"
# shellcheck disable=SC2046
g++ -O2 "$work/floor.cpp" -o "$work/qt-floor" -Wl,--no-as-needed \
    $(pkg-config --libs Qt6Widgets Qt6PrintSupport fontconfig)
# shellcheck disable=SC2046
g++ -O2 "$work/floor.cpp" -o "$work/qt-core-floor" -Wl,--no-as-needed $(pkg-config --libs Qt6Core)

# The full program answers split too, as `saldeklon` did when it was one
# program: timed beside it, it shows what the small one saves.
full=$build/libexec/saldeklon/saldeklon
[ -x "$full" ] || { echo "$full is missing: build the target saldeklon" >&2; exit 1; }

"$program" split 2018-01-10 16:00 23:30 0:30
hyperfine --shell=none --warmup 10 --runs "$runs" --export-json "$work/split.json" \
    -n "saldeklon split" "$program split 2018-01-10 16:00 23:30 0:30" \
    -n "the full program's split" "$full split 2018-01-10 16:00 23:30 0:30" \
    -n "Qt Core alone" "$work/qt-core-floor" \
    -n "Qt Widgets, PrintSupport and fontconfig" "$work/qt-floor" \
    -n /bin/true /bin/true
python3 - "$work/split.json" <<'PY'
import json, statistics, sys
for result in json.load(open(sys.argv[1]))["results"]:
    times = result["times"]
    print("median %6.1f ms, min %6.1f ms, user+system %5.1f ms over %d runs: %s"
          % (statistics.median(times) * 1000, min(times) * 1000,
             (result["user"] + result["system"]) * 1000, len(times),
             result["command"]))
PY
[ ! -e "$XDG_DATA_HOME" ] || { echo "split made a data folder" >&2; exit 1; }

# What `saldeklon` adds to what it passes on, the window's start among
# them: `saldeklon avtal`, which execs the full program, and the full
# program's avtal started directly, taken in turns so that a machine that
# grows busier or quieter meanwhile moves both alike.
python3 - "$program" "$full" "$runs" <<'PY'
import os, statistics, sys, time
small, full, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def start(path):
    began = time.perf_counter()
    with open(os.devnull, "wb") as null:
        pid = os.posix_spawn(path, [path, "avtal"], os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, null.fileno(), 1)])
        os.waitpid(pid, 0)
    return (time.perf_counter() - began) * 1000
for _ in range(5):
    start(small), start(full)
pairs = [(start(small), start(full)) for _ in range(runs)]
s = statistics.median(t for t, _ in pairs)
f = statistics.median(t for _, t in pairs)
d = statistics.median(a - b for a, b in pairs)
print("median %6.1f ms through saldeklon, %6.1f ms directly: the exec adds %.1f ms "
      "(median of the %d pairs' differences)" % (s, f, d, runs))
PY
