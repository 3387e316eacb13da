"""The real Zerafin under Xvfb with a window manager: F12 opens "同位素分布" with the main window's
formula, the window keeps answering while a large pattern computes, its table copies to the
clipboard that other programs read, and Esc or F12 closes it."""
import os
import shutil
import sys
import time
import unittest

PROGRAM = None


def needed_tools_missing():
    return [t for t in ("Xvfb", "fluxbox", "xdotool", "xclip") if shutil.which(t) is None]


@unittest.skipIf(needed_tools_missing(), "missing: %s" % " ".join(needed_tools_missing()))
class IsotopeWindowTest(unittest.TestCase):
    def setUp(self):
        from x11_session import X11Session
        self.session = X11Session().__enter__()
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

    def shows(self, caption):
        return self.session.wait_for(lambda: self.session.windows(caption), 5)

    def closes(self, caption):
        return self.session.wait_for(lambda: not self.session.windows(caption), 5)

    def copied_lines(self):
        return self.session.clipboard().replace("\r\n", "\n").strip("\n").split("\n")

    def test_f12_opens_computes_copies_and_closes(self):
        self.session.type("Cl2")
        self.session.key("F12")
        self.assertTrue(self.shows("^同位素分布$"))
        # The formula came along and was computed: "复制表格(&C)" copies its three peaks.
        def table_copied():
            self.session.key("alt+c")
            return len(self.copied_lines()) == 4
        self.assertTrue(self.session.wait_for(table_copied, 5), self.session.clipboard())
        lines = self.copied_lines()
        self.assertEqual(lines[0], "m/z\t相对强度(%)\t比例")
        self.assertTrue(lines[1].startswith("69.93771\t100.0000\t"), lines)
        self.assertTrue(all(len(line.split("\t")) == 3 for line in lines))
        self.session.key("Escape")
        self.assertTrue(self.closes("^同位素分布$"))

        self.session.key("F12")
        self.assertTrue(self.shows("^同位素分布$"))
        self.session.key("F12")  # the same key closes it
        self.assertTrue(self.closes("^同位素分布$"))
        self.assertIsNone(self.process.poll())

    def test_the_window_answers_while_a_large_pattern_computes(self):
        self.session.key("F12")
        self.assertTrue(self.shows("^同位素分布$"))
        # Typed into the window's formula box; Enter starts it at once. Sn2000 takes seconds
        # (ten isotopes, two thousand atoms); the window closes at Esc all the same.
        self.session.type("Sn2000")
        self.session.key("Return")
        time.sleep(0.3)
        self.session.key("Escape")
        self.assertTrue(self.session.wait_for(lambda: not self.session.windows("^同位素分布$"), 2),
                        "the window did not answer while computing")
        self.assertIsNone(self.process.poll())
        self.session.key("F12")
        self.assertTrue(self.shows("^同位素分布$"))
        self.assertIsNone(self.process.poll())


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"])
