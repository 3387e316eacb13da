"""Runs a test program inside a private X session (Xvfb and a window manager, no compositor).
usage: run_under_x11.py PROGRAM [ARGS...]; skipped (exit 0) when Xvfb or fluxbox is missing."""
import os
import shutil
import subprocess
import sys

from x11_session import X11Session


def main():
    missing = [t for t in ("Xvfb", "fluxbox", "xdotool") if shutil.which(t) is None]
    if missing:
        print("skipped, missing: " + " ".join(missing))
        return 0
    with X11Session() as session:
        env = session.env(QT_QPA_PLATFORM="xcb")
        return subprocess.run(sys.argv[1:], env=env, timeout=240).returncode


if __name__ == "__main__":
    sys.exit(main())
