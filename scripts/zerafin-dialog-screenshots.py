"""Screenshots of the real Zerafin's dialogs under Xvfb, for docs/: the settings, the two table
editors and the about box, each opened from the keyboard as a user would.
usage: zerafin-dialog-screenshots.py ZERAFIN OUTPUT_FOLDER"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "calculator", "tests"))
from x11_session import X11Session  # noqa: E402

CAPTION = "Zerafin 6.5.0"
INI = ("[Calculation]\r\nOpAtomWeight=0\r\n"
       "[User Define Shortened Form]\r\nMe=CH3\r\nEt=C2H5\r\nPh=C6H5\r\nAc=CH3CO\r\n"
       "Bz=C6H5CO\r\nHap=Ca5(PO4)3OH\r\nAq=5H2O\r\nIso={13C}O2\r\n")


class ShotSession(X11Session):
    """The test session, with a window manager that draws Chinese titles."""

    def __enter__(self):
        config = os.path.join(self.home, ".fluxbox")
        os.makedirs(config)
        with open(os.path.join(config, "init"), "w") as init:
            init.write("session.styleOverlay: ~/.fluxbox/overlay\n")
        with open(os.path.join(config, "overlay"), "w") as overlay:
            overlay.write("*.font: Noto Sans CJK SC-9\n")
        return super().__enter__()


def window(s, title):
    return s.wait_window("^%s$" % title, 10)


def shot(s, win, path):
    time.sleep(0.8)
    s.run(["import", "-window", win, "-frame", path], check=False)
    print("wrote", path)


def main():
    program, out = sys.argv[1], os.path.abspath(sys.argv[2])
    with ShotSession() as s:
        folder = os.path.join(s.home, "app")
        os.makedirs(folder)
        shutil.copy2(program, folder)
        with open(os.path.join(folder, "Zerafin.INI"), "w", encoding="utf-8", newline="") as f:
            f.write(INI)
        s.start([os.path.join(folder, "Zerafin")])
        main_window = s.wait_window(CAPTION)
        s.run(["xdotool", "windowactivate", "--sync", main_window], check=False)
        time.sleep(0.4)

        s.key("F10")
        settings = window(s, "设置")
        shot(s, settings, os.path.join(out, "zerafin-settings.png"))
        # From "确定": "取消", the decimals, its check box, the two lists, "自定义原子量...".
        s.key(*["Tab"] * 6, "space")
        weights = window(s, "自定义原子量")
        s.type("Na")
        shot(s, weights, os.path.join(out, "zerafin-custom-weights.png"))
        s.key("Escape")
        time.sleep(0.5)
        # On to "设置缩写名称..." four stops further.
        s.key(*["Tab"] * 4, "space")
        names = window(s, "缩写设定")
        s.key("Down", "Down", "Right")
        shot(s, names, os.path.join(out, "zerafin-short-names.png"))
        s.key("Escape")
        time.sleep(0.3)
        s.key("Escape")
        time.sleep(0.5)

        s.key("alt+h")
        time.sleep(0.3)
        s.key("a")
        about = window(s, "关于Zerafin")
        shot(s, about, os.path.join(out, "zerafin-about.png"))
        s.key("Return")


if __name__ == "__main__":
    main()
