#!/usr/bin/env bash
# Runs lectoria-convert and convert.pl side by side on the same generated corpus (about 4 MB,
# as many lines and as one line), best of several runs each, checks that both give the same
# bytes, and prints throughput and the tool's peak resident memory.
# usage: bench/conversion/compare_speed.sh BUILD_DIR [RUNS]
set -euo pipefail
build="${1:?usage: compare_speed.sh BUILD_DIR [RUNS]}"
runs="${2:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
convert="$build/bin/lectoria-convert"
corpus="$build/bin/lectoria-corpus"
script="$here/../../tests/convert_tool/convert.pl"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$corpus" > "$work/lines.txt"
"$corpus" $((4 << 20)) single > "$work/single.txt"
: > "$work/empty.txt"

best_seconds() { # input command... ; prints the best wall time of $runs runs
    # Timed with the shell's own clock around the command alone: starting a shell or a clock
    # program inside the timed span would add milliseconds to each run.
    local input="$1" best="" start end took
    shift
    for ((i = 0; i < runs; i++)); do
        start=$EPOCHREALTIME
        "$@" < "$input" > "$work/out"
        end=$EPOCHREALTIME
        took=$(echo "$end - $start" | bc -l)
        if [[ -z "$best" ]] || (($(echo "$took < $best" | bc -l))); then best=$took; fi
    done
    echo "$best"
}

max_rss_kb() { /usr/bin/time -f %M "$convert" < "$1" 2>&1 > /dev/null | tail -1; }

printf '%-12s %10s %12s %12s %10s %8s\n' input bytes tool_MB/s perl_MB/s ratio same
for name in lines single; do
    input="$work/$name.txt"
    bytes=$(stat -c %s "$input")
    tool=$(best_seconds "$input" "$convert")
    cp "$work/out" "$work/tool.out"
    perl=$(best_seconds "$input" perl "$script")
    same=no
    cmp -s "$work/out" "$work/tool.out" && same=yes
    printf '%-12s %10d %12.1f %12.2f %9.1fx %8s\n' "$name" "$bytes" \
        "$(echo "$bytes / $tool / 1000000" | bc -l)" "$(echo "$bytes / $perl / 1000000" | bc -l)" \
        "$(echo "$perl / $tool" | bc -l)" "$same"
done
if [[ -x /usr/bin/time ]]; then
    base=$(max_rss_kb "$work/empty.txt")
    for name in lines single; do
        rss=$(max_rss_kb "$work/$name.txt")
        bytes=$(stat -c %s "$work/$name.txt")
        printf 'lectoria-convert peak RSS, %s: %d KB, %d KB above empty input (%.1f x input)\n' \
            "$name" "$rss" $((rss - base)) "$(echo "($rss - $base) * 1024 / $bytes" | bc -l)"
    done
fi
