#!/usr/bin/env bash
# Builds the fuzz targets with clang, replays the committed corpus of each,
# then runs each for a bounded time: scripts/fuzz.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_texts fuzz_datafile fuzz_cells fuzz_rulesets fuzz_personsettings)

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSALDEKLON_FUZZ=ON -DSALDEKLON_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
    >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in "${targets[@]}"; do
    corpus=fuzz/corpus/${t#fuzz_}
    work=$(mktemp -d)
    log=$work.log
    echo "-- $t: korpusen $corpus spelas upp"
    if ! build-fuzz/fuzz/$t -runs=0 "$corpus" >"$log" 2>&1; then
        tail -n 60 "$log"
        exit 1
    fi
    echo "-- $t: ${seconds} s"
    if ! build-fuzz/fuzz/$t -max_total_time="$seconds" -print_final_stats=1 "$work" "$corpus" \
        >"$log" 2>&1; then
        tail -n 60 "$log"
        exit 1
    fi
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log"
    rm -rf "$work" "$log"
done
