#!/usr/bin/env bash
# `make run`: starts Zerafin; until its window exists, shows the command-line calculator at work.
set -u
build=$1
if [ -x "$build/calculator/Zerafin" ]; then
  exec bash "$(dirname "$0")/run-gui.sh" "$build/calculator/Zerafin"
fi
echo "Zerafin's window is not built yet; here is zerafin-calc on a few formulas:"
"$build/tools/zerafin-calc" "CuSO4-5H2O" "[Cu(NH3)4]SO4" "{13C}O2" "C6H12O6" "nacl"
exit 0
