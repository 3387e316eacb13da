"""The real Zerafin under Xvfb opening formula lists named on its command line: on a fresh start,
handed over by a second start to the running copy (a relative name, from another working
folder), a name with spaces and Chinese characters, files that cannot be read, and the usage
line for mistakes."""
import os
import shutil
import subprocess
import sys
import time
import unittest

from x11_session import X11Session, missing_tools

PROGRAM = None
MAIN = "^Zerafin 6.5.0$"


def batch(rows):
    return "^批量计算 - 共%d项$" % rows


@unittest.skipIf(missing_tools(), "missing: %s" % " ".join(missing_tools()))
class OpenFileTest(unittest.TestCase):
    def setUp(self):
        self.session = X11Session(prefix="zerafin-open-").__enter__()
        # A copy of the program in a folder of its own, so its Zerafin.INI lands there.
        folder = os.path.join(self.session.home, "app")
        os.makedirs(folder)
        self.program = os.path.join(folder, "Zerafin")
        shutil.copy2(PROGRAM, self.program)
        self.lists = os.path.join(self.session.home, "化学 lists")
        os.makedirs(os.path.join(self.lists, "sub"))
        self.elsewhere = os.path.join(self.session.home, "elsewhere")
        os.makedirs(self.elsewhere)

    def tearDown(self):
        if self._outcome.result.errors or self._outcome.result.failures:
            sys.stderr.write(self.session.logs() + "\n")
        self.session.__exit__(None, None, None)

    def write(self, name, text):
        path = os.path.join(self.lists, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def shows(self, name, seconds=10):
        return self.session.wait_for(lambda: self.session.windows(name), seconds)

    def start_first(self, *args, cwd=None):
        first = self.session.start([self.program] + list(args), cwd=cwd)
        self.assertTrue(self.shows(MAIN, 15), "the main window did not appear")
        return first

    def second_start(self, *args, cwd=None):
        """A second start, as from a shell or a file manager; (status, stdout, stderr)."""
        began = time.time()
        done = subprocess.run([self.program] + list(args), env=self.session.env(),
                              cwd=cwd or self.elsewhere, timeout=30, capture_output=True,
                              text=True, stdin=subprocess.DEVNULL)
        self.assertLess(time.time() - began, 10, "the second start must end at once")
        return done.returncode, done.stdout, done.stderr

    def answer(self, title, key):
        """Presses key in the message box titled title once it shows."""
        self.assertTrue(self.shows("^%s$" % title), "no message box \"%s\"" % title)
        self.session.activate(self.session.wait_window("^%s$" % title))
        self.session.key(key)
        self.assertTrue(self.session.wait_for(
            lambda: not self.session.windows("^%s$" % title), 5), "\"%s\" stays" % title)

    def test_fresh_start_opens_the_file(self):
        self.write("sub/常用 formulas.txt", "H2O\n\nNaCl\nnot a formula\n")
        first = self.start_first("sub/常用 formulas.txt", cwd=self.lists)  # relative, with spaces
        self.assertTrue(self.shows(batch(2)), "the batch window did not open with the file")
        time.sleep(0.5)
        self.assertFalse(self.session.windows("^提示$"), "an empty list needs no question")
        self.assertIsNone(first.poll())

    def test_second_start_hands_the_file_over(self):
        first = self.start_first()
        self.write("sub/常用 formulas.txt", "H2O\nNaCl\n")
        # The running copy's window is out of sight: the file brings it back.
        self.session.run(["xdotool", "windowminimize", "--sync", self.session.wait_window(MAIN)],
                         check=False)
        self.assertTrue(self.session.wait_for(lambda: not self.session.windows(MAIN), 5))
        # From another folder, with a name relative to it: the running copy works elsewhere.
        code, out, err = self.second_start(os.path.join("..", "化学 lists", "sub",
                                                        "常用 formulas.txt"))
        self.assertEqual((code, out, err), (0, "", ""))
        self.assertTrue(self.shows(batch(2)), "the running copy did not open the file")
        self.assertTrue(self.shows(MAIN), "the main window did not come back")
        self.assertEqual(len(self.session.windows(MAIN, visible=False)), 1,
                         "the second start must not make a window of its own")

        # The list holds rows now: the next file asks whether to empty it first (Esc: no).
        code, _, _ = self.second_start(self.write("more.txt", "CuSO4-5H2O\n"))
        self.assertEqual(code, 0)
        self.answer("提示", "Escape")
        self.assertTrue(self.shows(batch(3)), "the rows were not appended")
        self.assertIsNone(first.poll(), "the running copy must go on")

    def test_files_that_cannot_be_read(self):
        self.write("list.txt", "H2O\nNaCl\n")
        self.start_first("list.txt", cwd=self.lists)
        self.assertTrue(self.shows(batch(2)))
        for name in ("missing.txt", "sub"):  # no such file; a folder
            code, out, err = self.second_start(name, cwd=self.lists)
            self.assertEqual((code, out, err), (0, "", ""))
            self.answer("错误", "Return")
            self.assertTrue(self.shows(batch(2)), "the rows must stay after %s" % name)

    def test_mistakes_end_with_the_usage(self):
        for args, code, stream in ((["-x"], 2, "err"), (["a.txt", "b.txt"], 2, "err"),
                                   (["--help"], 0, "out")):
            done = subprocess.run([self.program] + args, env=self.session.env(),
                                  cwd=self.elsewhere, timeout=30, capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL)
            self.assertEqual(done.returncode, code, args)
            self.assertIn("usage: Zerafin", done.stderr if stream == "err" else done.stdout)
        self.assertFalse(self.session.windows("Zerafin|批量计算", visible=False),
                         "no window for a mistake")


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"])
