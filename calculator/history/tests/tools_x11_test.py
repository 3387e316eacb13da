"""The real Zerafin under Xvfb with a window manager: the keys F4, F3 and F11 open the history,
batch and unsaturation windows over the main window, and Esc or F11 closes them again."""
import os
import shutil
import sys
import time
import unittest

PROGRAM = None


def needed_tools_missing():
    return [t for t in ("Xvfb", "fluxbox", "xdotool") if shutil.which(t) is None]


@unittest.skipIf(needed_tools_missing(), "missing: %s" % " ".join(needed_tools_missing()))
class ToolWindowsTest(unittest.TestCase):
    def setUp(self):
        from x11_session import X11Session
        self.session = X11Session().__enter__()
        # A copy of the program in a folder of its own, so its Zerafin.INI lands there.
        folder = os.path.join(self.session.home, "app")
        os.makedirs(folder)
        program = os.path.join(folder, "Zerafin")
        shutil.copy2(PROGRAM, program)
        self.process = self.session.start([program])
        self.assertTrue(self.session.wait_for(lambda: self.session.windows("^Zerafin"), 15),
                        "the main window did not appear")
        self.main = self.session.wait_window("^Zerafin")
        self.session.run(["xdotool", "windowactivate", "--sync", self.main], check=False)
        time.sleep(0.3)

    def tearDown(self):
        self.session.__exit__(None, None, None)

    def calculate(self, formula):
        self.session.key("ctrl+a")
        self.session.type(formula)
        self.session.key("Return")

    def shows(self, caption):
        return self.session.wait_for(lambda: self.session.windows(caption), 5)

    def closes(self, caption):
        return self.session.wait_for(lambda: not self.session.windows(caption), 5)

    def test_keys_open_and_close_the_windows(self):
        self.calculate("H2O")
        self.calculate("NaCl")
        self.session.key("F4")
        self.assertTrue(self.shows("历史 - 文本模式，共2项"))
        self.session.key("Escape")
        self.assertTrue(self.closes("历史 - 文本模式"))

        self.session.key("F3")
        self.assertTrue(self.shows("批量计算 - 共0项"))
        self.session.key("Escape")
        self.assertTrue(self.closes("批量计算"))

        self.calculate("C6H6")
        self.session.key("F11")
        self.assertTrue(self.shows("不饱和度计算"))
        self.session.key("F11")  # the same key closes it
        self.assertTrue(self.closes("不饱和度计算"))
        self.assertIsNone(self.process.poll())

    def test_report_opens_over_the_history(self):
        self.calculate("{13C}O2")
        self.session.key("F4")
        self.assertTrue(self.shows("历史 - 文本模式，共1项"))
        self.session.key("alt+r")
        self.assertTrue(self.shows("历史- RTF模式，共1项"))
        self.session.key("Escape")
        self.assertTrue(self.closes("RTF模式"))
        self.assertTrue(self.session.windows("历史 - 文本模式"), "the history window stays open")


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"])
