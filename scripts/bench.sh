#!/usr/bin/env bash
# Runs every benchmark of a Release build and prints the figures.
# usage: bench.sh BUILD_DIR CORPUS
set -euo pipefail
build=$1
corpus=$(realpath "$2")
echo "Corpus: $corpus ($(wc -l < "$corpus") formulas)"
echo
echo "== Engine (formulas per second) =="
ZERAFIN_CORPUS="$corpus" "$build/engine/bench/engine_bench" --benchmark_min_time=2

echo
echo "== zerafin-calc over 1,000,000 lines (the table written to a file) =="
work=$(mktemp -d /tmp/zerafin-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
lines=$(wc -l < "$corpus")
repeat=$(( (1000000 + lines - 1) / lines ))
for _ in $(seq "$repeat"); do cat "$corpus"; done | head -n 1000000 > "$work/input.txt"
best=""
for run in 1 2 3; do
  start=$(date +%s.%N)
  "$build/tools/zerafin-calc" < "$work/input.txt" > "$work/output.txt" || [ $? -eq 1 ]
  end=$(date +%s.%N)
  seconds=$(echo "$end - $start" | bc -l)
  rate=$(echo "1000000 / $seconds" | bc)
  echo "run $run: $(printf '%.3f' "$seconds") s, $rate lines/s"
  if [ -z "$best" ] || [ "$rate" -gt "$best" ]; then best=$rate; fi
done
echo "best: $best lines/s"

if [ -x "$build/calculator/bench/keystroke_bench" ]; then
  echo
  echo "== Zerafin: the change handler per keystroke (offscreen; each iteration is two keystrokes) =="
  "$build/calculator/bench/keystroke_bench"
fi
if [ -x "$build/calculator/render/bench/render_bench" ]; then
  echo
  echo "== Zerafin: formula rendering =="
  "$build/calculator/render/bench/render_bench"
fi
if [ -x "$build/calculator/batch/bench/tools_bench" ]; then
  echo
  echo "== Zerafin: batch load of the corpus, report of 1,000 history entries =="
  ZERAFIN_CORPUS="$corpus" "$build/calculator/batch/bench/tools_bench"
fi
if [ -x "$build/calculator/bench/clipboard_bench" ]; then
  echo
  echo "== Zerafin: from a copy to the formula balloon (offscreen, the read delay left out) =="
  ZERAFIN_CORPUS="$corpus" "$build/calculator/bench/clipboard_bench"
fi
if [ -x "$build/calculator/isotopes/bench/isotope_window_bench" ]; then
  echo
  echo "== Zerafin: the isotope window while patterns compute =="
  "$build/calculator/isotopes/bench/isotope_window_bench"
fi
if [ -x "$build/calculator/Zerafin" ]; then
  echo
  echo "== Zerafin in the background: copy to balloon on screen, idle processor time (Xvfb) =="
  python3 "$(dirname "$0")/../calculator/bench/tray_bench.py" "$build/calculator/Zerafin" 20 20
  echo
  echo "== Zerafin: start-up =="
  python3 "$(dirname "$0")/../calculator/bench/startup_bench.py" "$build/calculator/Zerafin" 5
fi

if [ -x "$build/formatter/bench/pelbar_bench" ]; then
  echo
  echo "== pelbar_bench =="
  "$build/formatter/bench/pelbar_bench"
fi
if [ -x "$build/formatter/Pelbar" ] && [ -x "$build/desktop/testing/desktop_trayprobe" ]; then
  echo
  echo "== Pelbar: memory of a copied 1 MB and 5 MB text in the real program (Xvfb) =="
  python3 "$(dirname "$0")/../formatter/bench/memory_x11_bench.py" "$build/formatter/Pelbar" \
    "$build/desktop/testing/desktop_trayprobe" 1 5
fi
