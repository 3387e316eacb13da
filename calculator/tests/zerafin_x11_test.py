"""The real Zerafin in separate processes under Xvfb: typing into the window, the hand-over of a
second start (also after the first was killed with SIGKILL, or ran for long), and the settings
written at exit."""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from x11_session import X11Session  # noqa: E402

PROGRAM = None
HELP = None
# Anchored: balloons and the compact bar carry the program's name after their own.
CAPTION = "^Zerafin 6\\.5\\.0$"


def needed_tools_missing():
    return [t for t in ("Xvfb", "fluxbox", "xdotool", "xclip") if shutil.which(t) is None]


@unittest.skipIf(needed_tools_missing(), "missing: %s" % " ".join(needed_tools_missing()))
class ZerafinProcessTest(unittest.TestCase):
    def setUp(self):
        self.session = X11Session().__enter__()
        # A copy of the program in a folder of its own, so its Zerafin.INI lands there.
        self.folder = os.path.join(self.session.home, "app")
        os.makedirs(self.folder)
        self.program = os.path.join(self.folder, "Zerafin")
        shutil.copy2(PROGRAM, self.program)
        shutil.copy2(HELP, self.folder)

    def tearDown(self):
        self.session.__exit__(None, None, None)

    def start_first(self):
        first = self.session.start([self.program])
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(CAPTION), 15),
                        "the main window did not appear")
        # The window manager's tray takes the icon in a moment later (its hint balloon then
        # shows); an icon docked while a menu is open closes the menu, so let it settle first.
        self.session.wait_for(lambda: self.session.windows("^Zerafin提示: "), 10)
        return first

    def main_windows(self):
        """Windows named like the main window, shown or not, that are as large as one: the tray
        icon and Qt's hidden helper windows carry the name too, and the icon comes whenever
        the tray is found."""
        found = []
        for window in self.session.windows(CAPTION, visible=False):
            out = self.session.run(["xwininfo", "-id", window], check=False).stdout
            width = re.search(r"Width: (\d+)", out)
            if width and int(width.group(1)) >= 100:
                found.append(window)
        return found

    def second_start(self):
        began = time.time()
        second = subprocess.run([self.program], env=self.session.env(), timeout=15,
                                capture_output=True)
        return second.returncode, time.time() - began

    def test_typing_into_the_real_window(self):
        self.start_first()
        window = self.session.windows(CAPTION)[0]
        self.session.run(["xdotool", "windowactivate", "--sync", window], check=False)
        time.sleep(0.3)
        self.session.type("cuso4")
        self.session.key("Return")        # takes the selected candidate CuSO4
        self.session.key("Tab", "ctrl+a", "ctrl+c")  # to the live result, copy it
        self.assertTrue(self.session.wait_for(
            lambda: self.session.clipboard().strip() == "159.6086", 5),
            "clipboard: %r" % self.session.clipboard())

    def test_second_start_hands_over_and_ends(self):
        first = self.start_first()
        window = self.session.windows(CAPTION)[0]
        windows_before = len(self.main_windows())
        self.session.run(["xdotool", "windowminimize", "--sync", window], check=False)
        self.assertTrue(self.session.wait_for(lambda: not self.session.windows(CAPTION), 5))

        code, seconds = self.second_start()
        self.assertEqual(code, 0)
        self.assertLess(seconds, 5)
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(CAPTION), 5),
                        "the running copy did not show its window")
        self.assertIsNone(first.poll(), "the running copy must go on")
        self.assertEqual(len(self.main_windows()), windows_before,
                         "the second start must not open a window of its own")

    def test_a_killed_copy_leaves_nothing_in_the_way(self):
        first = self.start_first()
        first.kill()
        first.wait()
        self.assertTrue(self.session.wait_for(lambda: not self.session.windows(CAPTION), 5))

        again = self.start_first()  # takes over the stale lock and socket
        code, seconds = self.second_start()
        self.assertEqual(code, 0)
        self.assertLess(seconds, 5)
        self.assertIsNone(again.poll())

    def test_a_copy_running_for_long_keeps_its_lock(self):
        # The lock file is written once at start; its age must not make it look abandoned.
        first = self.start_first()
        lock = os.path.join(self.session.runtime, "zerafin.lock")
        an_hour_ago = time.time() - 3600
        os.utime(lock, (an_hour_ago, an_hour_ago))
        windows_before = len(self.main_windows())

        code, seconds = self.second_start()
        self.assertEqual(code, 0)
        self.assertLess(seconds, 5)
        self.assertIsNone(first.poll(), "the running copy must go on")
        self.assertEqual(len(self.main_windows()), windows_before,
                         "the second start must hand over, not open a second window")

    def test_exit_writes_the_settings(self):
        first = self.start_first()
        window = self.session.windows(CAPTION)[0]
        self.session.run(["xdotool", "windowactivate", "--sync", window], check=False)
        time.sleep(0.3)
        self.session.key("alt+f")
        time.sleep(0.3)
        self.session.key("x")
        first.wait(timeout=10)
        self.assertEqual(first.returncode, 0)
        with open(os.path.join(self.folder, "Zerafin.INI"), encoding="utf-8") as ini:
            text = ini.read()
        self.assertIn("[Calculation]", text)
        self.assertIn("GridWidth4=", text)
        self.assertIn("[User Define Atom Weight]", text)


    def test_sigterm_saves_like_exit(self):
        first = self.start_first()
        first.terminate()
        first.wait(timeout=10)
        self.assertEqual(first.returncode, 0)
        with open(os.path.join(self.folder, "Zerafin.INI"), encoding="utf-8") as ini:
            self.assertIn("[Performance]", ini.read())


if __name__ == "__main__":
    PROGRAM, HELP = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v"])
