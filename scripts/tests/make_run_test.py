"""`make run` on its own: it installs and builds only what the programs need, and without a
display it ends with one clear line and no error from make."""
import os
import subprocess
import sys
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = None
TEST_TOOLS = {"xvfb", "xdotool", "xclip", "fluxbox", "xauth", "imagemagick", "libgtest-dev",
              "libgmock-dev", "libbenchmark-dev", "clang", "libclang-rt-14-dev",
              "libreoffice-writer-nogui", "bc"}
NO_DISPLAY_LINE = ("Zerafin: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "start it from a desktop session.")


def packages(task, option="--list"):
    out = subprocess.run(["bash", os.path.join(SOURCE, "scripts", "deps.sh"), option, task],
                         capture_output=True, text=True, check=True).stdout
    return set(out.split())


def environment():
    """This environment without a display and without the make that may be running the tests."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "MAKEFLAGS", "MFLAGS",
                 "MAKELEVEL", "MAKEOVERRIDES"):
        env.pop(name, None)
    return env


class MakeRunTest(unittest.TestCase):
    def test_run_installs_no_test_tools(self):
        run, test = packages("run"), packages("test")
        self.assertIn("qt6-base-dev", run)
        self.assertIn("cmake", run)
        self.assertIn("fonts-noto-cjk", run)
        self.assertEqual(run & TEST_TOOLS, set())
        self.assertTrue(run | TEST_TOOLS <= test, sorted((run | TEST_TOOLS) - test))

    def test_run_builds_only_the_programs(self):
        plan = subprocess.run(["make", "-n", "-C", SOURCE, "run", "BUILD=" + BUILD],
                              capture_output=True, text=True, env=environment(), check=True).stdout
        self.assertIn("deps.sh run", plan)
        self.assertNotIn("deps.sh test", plan)
        self.assertIn("--target Zerafin Pelbar zerafin-calc", plan)
        self.assertNotIn("-DZERAFIN_TESTS=ON", plan)
        self.assertNotIn("ctest", plan)

    def test_without_a_display_one_line_and_no_make_error(self):
        if packages("run", "--missing"):
            self.skipTest("make run would install packages first")
        done = subprocess.run(["make", "-s", "-C", SOURCE, "--no-print-directory", "run",
                               "BUILD=" + BUILD], capture_output=True, text=True,
                              env=environment(), timeout=900)
        output = (done.stdout + done.stderr).strip().splitlines()
        self.assertEqual(done.returncode, 0, output[-5:])
        self.assertEqual(output[-1], NO_DISPLAY_LINE)
        self.assertEqual([line for line in output if line.startswith("make") or "Error" in line],
                         [])
        self.assertEqual(done.stderr.strip(), NO_DISPLAY_LINE)


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(argv=[sys.argv[0], "-v"])
