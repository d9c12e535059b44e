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
# program: timed beside it, it shows what the small one saves. Last, what
# the small one adds to everything it passes on (the window's start among
# them): avtal through it, which execs the full program, and the full
# program's avtal started directly.
full=$build/libexec/saldeklon/saldeklon
[ -x "$full" ] || { echo "$full is missing: build the target saldeklon" >&2; exit 1; }

"$program" split 2018-01-10 16:00 23:30 0:30
hyperfine --shell=none --warmup 10 --runs "$runs" --export-json "$work/split.json" \
    -n "saldeklon split" "$program split 2018-01-10 16:00 23:30 0:30" \
    -n "the full program's split" "$full split 2018-01-10 16:00 23:30 0:30" \
    -n "Qt Core alone" "$work/qt-core-floor" \
    -n "Qt Widgets, PrintSupport and fontconfig" "$work/qt-floor" \
    -n /bin/true /bin/true \
    -n "saldeklon avtal (exec of the full program)" "$program avtal" \
    -n "the full program's avtal" "$full avtal"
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
