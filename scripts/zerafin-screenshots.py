"""Screenshots of the real Zerafin window under Xvfb, for the README.
usage: zerafin-screenshots.py ZERAFIN OUTPUT_FOLDER"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "desktop", "testing"))
from x11_session import X11Session  # noqa: E402

CAPTION = "Zerafin 6.5.0"


def shot(session, window, path):
    time.sleep(0.6)
    session.run(["import", "-window", window, "-frame", path], check=False)
    print("wrote", path)


def main():
    program, out = sys.argv[1], os.path.abspath(sys.argv[2])
    with X11Session() as s:
        folder = os.path.join(s.home, "app")
        os.makedirs(folder)
        shutil.copy2(program, folder)
        s.start([os.path.join(folder, "Zerafin")])
        s.wait_for(lambda: s.windows(CAPTION), 15)
        window = s.windows(CAPTION)[0]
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


if __name__ == "__main__":
    main()
