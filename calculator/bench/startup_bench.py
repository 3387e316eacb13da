"""Start-up of Zerafin to a shown main window, under Xvfb with a window manager.
usage: startup_bench.py ZERAFIN [RUNS]"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "desktop", "testing"))
from x11_session import X11Session  # noqa: E402

CAPTION = "Zerafin 6.5.0"


def main():
    program, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5
    times = []
    with X11Session() as session:
        folder = os.path.join(session.home, "app")
        os.makedirs(folder)
        copy = os.path.join(folder, "Zerafin")
        shutil.copy2(program, copy)
        for _ in range(runs + 1):  # the first run warms the file cache and is not counted
            began = time.monotonic()
            p = session.start([copy])
            while True:
                out = subprocess.run(["xwininfo", "-name", CAPTION], env=session.env(),
                                     capture_output=True, text=True).stdout
                if "Map State: IsViewable" in out:
                    break
                if time.monotonic() - began > 20:
                    raise SystemExit("the window did not appear")
                time.sleep(0.005)
            times.append(time.monotonic() - began)
            p.kill()
            p.wait()
            time.sleep(0.3)
    times = times[1:]
    print("start-up to a shown main window: best %.0f ms, median %.0f ms over %d runs"
          % (min(times) * 1000, sorted(times)[len(times) // 2] * 1000, len(times)))


if __name__ == "__main__":
    main()
