"""The real Zerafin in separate processes under Xvfb: typing into the window, the hand-over of a
second start (also after the first was killed with SIGKILL, or ran for long), and the settings
written at exit."""
import fcntl
import os
import re
import shutil
import socket
import subprocess
import sys
import time
import unittest

from x11_session import X11Session, missing_tools

PROGRAM = None
HELP = None
# Anchored: balloons and the compact bar carry the program's name after their own.
CAPTION = "^Zerafin 6\\.5\\.0$"


def cpu_seconds(process):
    """User and system CPU time the process has used so far."""
    with open("/proc/%d/stat" % process.pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def long_formula(length):
    """A valid formula of exactly length characters."""
    return ("CuSO4-5H2O-[Cu(NH3)4]SO4-{13C}O2-Ca3(PO4)2-" * (length // 40 + 1))[:length - 3] + "H2O"


@unittest.skipIf(missing_tools("xprop"), "missing: %s" % " ".join(missing_tools("xprop")))
class ZerafinProcessTest(unittest.TestCase):
    def setUp(self):
        self.session = X11Session(prefix="zerafin-x11-").__enter__()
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
        window = self.session.wait_window(CAPTION)
        self.session.run(["xdotool", "windowactivate", "--sync", window], check=False)
        time.sleep(0.3)
        self.session.type("cuso4")
        self.session.key("Return")        # takes the selected candidate CuSO4
        self.session.key("Tab", "ctrl+a", "ctrl+c")  # to the live result, copy it
        self.assertTrue(self.session.wait_for(
            lambda: self.session.clipboard().strip() == "159.6086", 5),
            "clipboard: %r" % self.session.clipboard())

    def live_result(self, unlike=None):
        """The live result, copied from its box (Tab from the input box), once the window has
        handled every key before; back to the input box. unlike: a result to wait past."""
        self.session.key("Tab", "ctrl+a", "ctrl+c")
        number = re.compile(r"^\d+\.\d{4}$")
        self.session.wait_for(lambda: number.match(self.session.clipboard().strip()) and
                              self.session.clipboard().strip() != unlike, 30)
        text = self.session.clipboard().strip()
        self.session.key("shift+Tab", "End")
        return text

    def activate(self):
        window = self.session.wait_window(CAPTION)
        self.session.run(["xdotool", "windowactivate", "--sync", window], check=False)
        time.sleep(0.3)
        return window

    def test_paste_with_no_clipboard_owner(self):
        # A fresh session: nobody owns the clipboard or the mouse selection.
        first = self.start_first()
        window = self.activate()
        self.assertEqual(self.session.clipboard(), "")
        for keys in (["ctrl+v"], ["shift+Insert"]):
            self.session.key(*keys)
            time.sleep(0.3)
            self.assertIsNone(first.poll(), "Zerafin ended on %s with nothing to paste" % keys)
        # The middle button pastes the mouse selection, which nobody owns either.
        self.session.run(["xdotool", "mousemove", "--window", window, "150", "45", "click", "2"],
                         check=False)
        time.sleep(0.3)
        self.assertIsNone(first.poll(), "Zerafin ended on a middle click")
        # Every other box of the window, reached with Tab.
        for _ in range(7):
            self.session.key("Tab", "ctrl+v", "shift+Insert")
        time.sleep(0.5)
        self.assertIsNone(first.poll(), "Zerafin ended on a paste with nothing to paste")

        # Back in the input box, which got nothing; a real copy still pastes.
        self.session.run(["xdotool", "mousemove", "--window", window, "150", "45", "click", "1"])
        self.session.type("H2O")
        self.assertEqual(self.live_result(), "18.0153")
        owner = self.session.copy("NaCl")
        self.session.key("ctrl+a", "ctrl+v")
        self.assertEqual(self.live_result(unlike="18.0153"), "58.4425")
        # Another program copies and quits (reading the result made Zerafin the owner): nobody
        # owns the clipboard again.
        owner = self.session.copy("C")
        owner.kill()
        owner.wait()
        self.assertEqual(self.session.clipboard(), "")
        self.session.key("ctrl+a", "ctrl+v")
        time.sleep(0.3)
        self.assertIsNone(first.poll())
        self.assertEqual(self.live_result(), "58.4425")

    def test_main_window_and_dialogs_carry_the_icon(self):
        self.start_first()
        window = self.activate()
        icon = self.session.run(["xprop", "-id", window, "_NET_WM_ICON"]).stdout
        for size in (16, 32, 48):
            self.assertIn("Icon (%d x %d)" % (size, size), icon)
        # A message box: the error for a formula with angle brackets.
        self.session.type("<H>")
        self.session.key("Return")
        self.assertTrue(self.session.wait_for(lambda: self.session.windows("错误！"), 5))
        dialog = self.session.wait_window("错误！")
        self.assertEqual(self.session.run(["xprop", "-id", dialog, "_NET_WM_ICON"]).stdout
                         .split("=", 1)[1], icon.split("=", 1)[1])
        self.session.key("Escape")

    def test_a_long_formula_leaves_the_window_idle_and_answering(self):
        first = self.start_first()
        self.activate()
        formula = long_formula(200000)
        self.session.copy(formula)
        self.session.key("ctrl+v")
        before = self.live_result()  # answered only once the paste is through
        self.assertTrue(re.match(r"^\d+\.\d{4}$", before), "live result: %r" % before[:60])

        time.sleep(1)
        start = cpu_seconds(first)
        time.sleep(5)
        idle = cpu_seconds(first) - start
        self.assertLess(idle, 1.0, "the idle window used %.2f s of CPU in 5 s" % idle)

        self.session.type("H")  # one more hydrogen at the end
        after = self.live_result(unlike=before)
        self.assertAlmostEqual(float(after) - float(before), 1.0079, delta=0.0002)

    def test_second_start_hands_over_and_ends(self):
        first = self.start_first()
        window = self.session.wait_window(CAPTION)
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

    def test_a_copy_that_does_not_answer_is_reported(self):
        # A live process holds the lock (written as Qt writes it) but listens nowhere: the
        # start cannot hand over and must not pass for a success.
        def read(path):
            try:
                with open(path) as f:
                    return f.read().strip()
            except OSError:
                return ""
        lock = open(os.path.join(self.session.runtime, "zerafin.lock"), "w")
        self.addCleanup(lock.close)
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)  # as a live owner holds it
        lock.write("%d\n%s\n%s\n%s\n%s\n" % (
            os.getpid(), os.path.basename(os.readlink("/proc/self/exe")), socket.gethostname(),
            read("/etc/machine-id"), read("/proc/sys/kernel/random/boot_id")))
        lock.flush()
        began = time.time()
        second = subprocess.run([self.program], env=self.session.env(), timeout=20,
                                capture_output=True)
        self.assertEqual(second.returncode, 1)
        self.assertLess(time.time() - began, 10)
        message = second.stderr.decode()
        self.assertIn("Zerafin: ", message)
        self.assertIn("does not answer", message)
        self.assertEqual(self.session.windows(CAPTION, visible=False), [])

    def test_exit_writes_the_settings(self):
        first = self.start_first()
        window = self.session.wait_window(CAPTION)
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
