#!/usr/bin/env bash
# Starts one of the Qt programs, or says in one line why it cannot.
# usage: run-gui.sh PROGRAM
# Exit status 3 when there is no display to start it on (the Makefile says no more about it).
set -u
program=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "$(basename "$program"): no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session." >&2
  exit 3
fi
exec "$program"
