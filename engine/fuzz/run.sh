#!/usr/bin/env bash
# Runs the engine fuzzer for a bounded time over a seed corpus of formulas.
# usage: run.sh FUZZER SECONDS
set -euo pipefail
fuzzer=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/engine-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
i=0
while IFS= read -r line; do
  printf '\001%s' "$line" > "$work/corpus/seed$i"
  i=$((i + 1))
done < "$here/seeds.txt"
echo "Fuzzing the engine for ${seconds}s"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=512 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" 2>&1 | tail -n 20
