"""Screenshots of the real Zerafin window under Xvfb, for the README.
usage: zerafin-screenshots.py ZERAFIN OUTPUT_FOLDER"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "desktop", "testing"))
from x11_session import X11Session  # noqa: E402

CAPTION = "Zerafin 6.5.0"


def shot(session, window, path, screen=False):
    """The window with its frame; screen: as the screen shows it, tooltips included."""
    time.sleep(0.6)
    session.run(["import", "-window", window, "-frame"] + (["-screen"] if screen else []) + [path],
                check=False)
    print("wrote", path)


def window_origin(session, window):
    out = session.run(["xdotool", "getwindowgeometry", "--shell", window]).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def main():
    program, out = sys.argv[1], os.path.abspath(sys.argv[2])
    with X11Session() as s:
        folder = os.path.join(s.home, "app")
        os.makedirs(folder)
        shutil.copy2(program, folder)
        s.start([os.path.join(folder, "Zerafin")])
        window = s.wait_window(CAPTION)
        s.run(["xdotool", "windowsize", "--sync", window, "538", "234"], check=False)
        s.run(["xdotool", "windowactivate", "--sync", window], check=False)
        time.sleep(0.4)
        s.type("CuSO4-5H2O")
        s.key("Return")
        shot(s, window, os.path.join(out, "zerafin-result-min.png"))
        s.run(["xdotool", "windowsize", "--sync", window, "640", "360"], check=False)
        shot(s, window, os.path.join(out, "zerafin-result.png"))
        s.key("Escape")
        s.type("cuso4")
        shot(s, window, os.path.join(out, "zerafin-candidates.png"))
        # A protein: masses too wide for their columns end in an ellipsis; the pointer over one
        # shows it whole.
        s.key("Escape", "Escape")
        s.type("C2952H4664N812O832S8Fe4")
        s.key("Return")
        x, y = window_origin(s, window)
        s.run(["xdotool", "mousemove", str(x + 250), str(y + 197)], check=False)
        time.sleep(1.5)
        shot(s, window, os.path.join(out, "zerafin-grid-tooltip.png"), screen=True)


if __name__ == "__main__":
    main()
