#!/usr/bin/env bash
# Times `saldeklon export --month 2018-10 --all --format pdf` as a whole
# process, with no display, on a data folder of ten persons who each worked
# every weekday of the month:
#   bench/export.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds app/saldeklon (default: build-bench). Needs hyperfine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
runs=${2:-50}
program=$build/app/saldeklon
[ -x "$program" ] || { echo "$program is missing: build the target saldeklon" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$XDG_DATA_HOME/bolvenda64" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_DATA_HOME/bolvenda64" "$XDG_RUNTIME_DIR"
# Ten data files: October 2018, every weekday 07:00 to 16:30 with half an
# hour's break; everything else as a new person has it (zero).
python3 - "$XDG_DATA_HOME/bolvenda64" <<'PY'
import datetime, struct, sys
H = 3600
for slot in range(10):
    image = bytearray(503240)
    struct.pack_into("<II", image, 0, 2018, 10)
    name = ("Person %d" % slot).encode("cp1252")
    image[48] = len(name)
    image[49:49 + len(name)] = name
    for day in range(1, 32):
        if datetime.date(2018, 10, day).isoweekday() >= 6:
            continue
        offset = 292 + ((2018 - 2018) * 12 + 9) * 3224 + (day - 1) * 104
        struct.pack_into("<III", image, offset, 7 * H, 16 * H + H // 2, H // 2)
    with open("%s/saldek_lon%d.dat" % (sys.argv[1], slot), "wb") as f:
        f.write(image)
PY

out=$work/alla.pdf
"$program" export --month 2018-10 --all --format pdf --output "$out"
pdfinfo "$out" 2>/dev/null | grep '^Pages:' || true
hyperfine --warmup 3 --runs "$runs" --export-json "$work/export.json" \
    "$program export --month 2018-10 --all --format pdf --output $out"
python3 - "$work/export.json" <<'PY'
import json, statistics, sys
times = json.load(open(sys.argv[1]))["results"][0]["times"]
print("median %.1f ms, min %.1f ms, max %.1f ms over %d runs"
      % (statistics.median(times) * 1000, min(times) * 1000, max(times) * 1000, len(times)))
PY
