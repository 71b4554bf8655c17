#!/usr/bin/env bash
# Runs every fuzz program in the given folder for a short while, starting from its seed corpus in
# fuzz/corpus/<program>/ when there is one; any crash or sanitizer report fails.
set -euo pipefail
bin=$1
seconds=${FUZZ_SECONDS:-30}
seeds=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus
found=0
for fuzzer in "$bin"/fuzz_*; do
    [[ -x $fuzzer ]] || continue
    found=1
    name=$(basename "$fuzzer")
    corpus=$(mktemp -d)
    # New inputs go to the first folder; the seeds are only read.
    folders=("$corpus")
    [[ -d $seeds/$name ]] && folders+=("$seeds/$name")
    echo "fuzzing $name for ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "${folders[@]}" 2>&1 | tail -n 3
    rm -rf "$corpus"
done
((found)) || { echo "no fuzz programs in $bin" >&2; exit 1; }
