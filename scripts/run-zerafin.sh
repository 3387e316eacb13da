#!/usr/bin/env bash
# `make run`: starts Zerafin.
set -u
build=$1
exec bash "$(dirname "$0")/run-gui.sh" "$build/calculator/Zerafin"
