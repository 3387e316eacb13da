#!/usr/bin/env bash
# Runs a test program as an unprivileged user when started as root, as CI starts every test:
# root reads and writes files and folders whatever their permissions, so the tests of
# unreadable and unwritable settings files would prove nothing there. Exactly that is the case
# of an installed program, whose own folder the user cannot write.
# usage: run-unprivileged.sh PROGRAM [ARGUMENTS...]
# The program is copied to a folder the unprivileged user can reach (the build tree may lie
# under /root). Status 77 (skipped) when root has no setpriv to give the rights up.
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
if ! command -v setpriv >/dev/null; then
  echo "run-unprivileged.sh: setpriv (util-linux) is missing; not run as root" >&2
  exit 77
fi
user=65534 # nobody / nogroup
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$program" "$work/"
mkdir "$work/tmp" "$work/home"
chown "$user:$user" "$work/tmp" "$work/home"
# setpriv gives up the rights for good (no way back to root); the check proves it took.
status=0
setpriv --reuid="$user" --regid="$user" --clear-groups --inh-caps=-all --reset-env \
  env HOME="$work/home" TMPDIR="$work/tmp" sh -c '[ "$(id -u)" != 0 ] && exec "$0" "$@"' \
  "$work/$(basename "$program")" "$@" || status=$?
exit $status
