"""The real Zerafin in the background, under Xvfb with fluxbox as window manager: with its XEmbed
tray (the icon, Qt's own balloons and their click, the clipboard watch fed by xclip, hiding into the
tray, the compact bar and its auto-hide) and without a tray (the window stays on the task bar);
with a notification service on the bus, with and without a tray, the balloons go there.
Each test starts its own X server, window manager and private D-Bus session bus."""
import ctypes
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

from x11_session import X11Session

PROGRAM = None
MAIN = "^Zerafin 6\\.5\\.0$"
BAR = "^简易模式"
BAR_WIDTH, BAR_HEIGHT = 457, 35
# The start-up hints, in the main window and in compact mode.
MAIN_HINT = "^Zerafin提示: 您可以从这里切换到简易窗口模式。"
COMPACT_HINT = "^Zerafin提示: 如果您看不到程序界面，可能是由于已经设置为简易窗口模式并处于自动隐藏状态"


def needed_tools_missing():
    return [t for t in ("Xvfb", "fluxbox", "xdotool", "xclip", "xprop", "xwininfo", "wmctrl",
                        "xmessage", "dbus-daemon") if shutil.which(t) is None]


class TraySession(X11Session):
    """An X session whose fluxbox toolbar holds a system tray (or none), with a session bus of its
    own, so that Qt never looks at the developer's bus or starts one that outlives the test."""

    def __init__(self, tray):
        super().__init__(prefix="zerafin-tray-", bus=True)
        self.tray = tray
        if not tray:
            init = os.path.join(self.home, ".fluxbox", "init")
            with open(init) as f:
                text = f.read()
            with open(init, "w") as f:
                f.write(text.replace("iconbar, systemtray", "iconbar"))

    def __enter__(self):
        super().__enter__()
        if self.tray and not self.wait_for(self.tray_owned, 10):
            self.close()
            raise RuntimeError("fluxbox did not make its system tray")
        return self

    def tray_owned(self):
        """Whether a tray owns the system tray selection of screen 0."""
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XGetSelectionOwner.restype = ctypes.c_ulong
        x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.display.encode())
        if not display:
            return False
        try:
            atom = x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0)
            return x11.XGetSelectionOwner(display, atom) != 0
        finally:
            x11.XCloseDisplay(display)

    def geometry(self, window):
        """x, y, width, height of a window on the screen."""
        out = self.run(["xwininfo", "-id", window], check=False).stdout
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def managed(self):
        """The windows the window manager lists (its task bar shows these)."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False).stdout
        return {int(w.strip().rstrip(","), 16) for w in out.partition("#")[2].split(",")
                if w.strip()}

    def wm_state(self, window):
        return self.run(["xprop", "-id", window, "WM_STATE"], check=False).stdout


class SessionCase(unittest.TestCase):
    """A test with its own session; tray says whether the session has a tray host."""
    tray = True

    def setUp(self):
        self.session = TraySession(self.tray).__enter__()
        self.folder = os.path.join(self.session.home, "app")
        os.makedirs(self.folder)
        self.program = os.path.join(self.folder, "Zerafin")
        shutil.copy2(PROGRAM, self.program)
        self.owner = None  # the xclip that holds the clipboard

    def tearDown(self):
        self.session.__exit__(None, None, None)

    # Helpers.

    def write_ini(self, text):
        with open(os.path.join(self.folder, "Zerafin.INI"), "w", encoding="utf-8") as ini:
            ini.write(text.replace("\n", "\r\n"))

    def read_ini(self):
        with open(os.path.join(self.folder, "Zerafin.INI"), encoding="utf-8") as ini:
            return ini.read()

    def start(self, window=MAIN, hint=MAIN_HINT):
        program = self.session.start([self.program])
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(window), 15),
                        "no window %s appeared" % window)
        if self.tray:
            # The tray takes the icon in a moment later and the start-up hint shows then; an
            # icon docked while a menu is open would close the menu.
            self.assertTrue(self.session.wait_for(lambda: self.session.windows(hint), 10),
                            "no start-up hint %s" % hint)
        return program

    def window(self, name):
        found = self.session.windows(name)
        self.assertTrue(found, "no visible window %s" % name)
        return found[0]

    def copy(self, text, quit_previous=True):
        """Another program copies text (and keeps owning the clipboard until the next copy)."""
        if self.owner is not None and quit_previous:
            self.owner.kill()
            self.owner.wait()
        self.owner = self.session.start(["xclip", "-selection", "clipboard", "-quiet"],
                                        stdin=subprocess.PIPE)
        self.owner.stdin.write(text.encode("utf-8"))
        self.owner.stdin.close()

    def balloon(self, pattern, seconds=5):
        """The id of the balloon window whose content matches, once it shows."""
        found = []
        self.session.wait_for(lambda: found.extend(self.session.windows(pattern)) or found,
                              seconds)
        return found[0] if found else None

    def click_middle(self, window):
        x, y, width, height = self.session.geometry(window)
        self.session.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2 + 10),
                          "click", "1"])

    def activate(self, window):
        self.session.run(["xdotool", "windowactivate", "--sync", window], check=False)
        time.sleep(0.3)

    def copy_from_focus(self):
        """Select all in the focused box and copy it; what the clipboard then holds."""
        self.session.key("ctrl+a", "ctrl+c")
        time.sleep(0.3)
        return self.session.clipboard()

    def hidden_in_tray(self, window):
        # Withdrawn: unmapped and no longer on the window manager's list (no task-bar button).
        return (int(window) not in self.session.managed()
                and not self.session.windows(MAIN))



@unittest.skipIf(needed_tools_missing(), "missing: %s" % " ".join(needed_tools_missing()))
class TrayTest(SessionCase):
    """With a tray host."""
    tray = True

    def test_formula_balloon_and_its_click(self):
        program = self.start()
        main = self.window(MAIN)
        # The close box puts the window into the tray; the program goes on.
        self.session.run(["wmctrl", "-i", "-c", main])
        self.assertTrue(self.session.wait_for(lambda: self.hidden_in_tray(main), 5))
        self.assertIsNone(program.poll())

        for text in ("nacl", "12.5"):
            self.copy(text)
        time.sleep(1.0)
        self.assertFalse(self.session.windows("^(nacl|12\\.5): "), "no balloon for these")
        self.copy("NaCl")
        balloon = self.balloon("^NaCl: 58\\.4425 点击此处获得详细结果\\.\\.\\.")
        self.assertIsNotNone(balloon, "no balloon for NaCl")
        self.click_middle(balloon)

        self.assertTrue(self.session.wait_for(lambda: self.session.windows(MAIN), 5),
                        "the balloon's click did not bring the window back")
        self.activate(self.window(MAIN))
        self.assertEqual(self.copy_from_focus(), "NaCl")
        self.session.key("Tab")  # the live result next to it
        self.assertEqual(self.copy_from_focus().strip(), "58.4425")

    def test_copied_text_is_trimmed(self):
        self.start()
        self.copy("  H2O\n")
        self.assertIsNotNone(self.balloon("^H2O: 18\\.0153 "), "no balloon titled H2O")

    def test_long_formula_is_cut_in_the_balloon_and_whole_after_its_click(self):
        self.start()
        formula = "-".join(["CuSO4"] * 17)  # 101 characters
        self.copy(formula)
        balloon = self.balloon("^" + re.escape(formula[:62]) + "…: ")
        self.assertIsNotNone(balloon, "no balloon with the title cut to 63 characters")
        self.click_middle(balloon)
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(MAIN), 5))
        self.activate(self.window(MAIN))
        self.assertEqual(self.copy_from_focus(), formula)

    def test_same_text_again_within_a_second_is_shown_once(self):
        self.start()
        self.copy("CuSO4")
        first = self.balloon("^CuSO4: 159\\.6086 ")
        self.assertIsNotNone(first)
        began = time.time()
        # The copying program quits (the clipboard empties) and a clipboard manager serves the
        # same text again at once.
        self.copy("CuSO4")
        time.sleep(0.5)
        self.assertEqual(self.session.windows("^CuSO4: "), [first], "shown a second time")
        # The user copies it again later: a new balloon.
        time.sleep(max(0.0, began + 1.3 - time.time()))
        self.copy("CuSO4")
        self.assertTrue(self.session.wait_for(
            lambda: [w for w in self.session.windows("^CuSO4: ") if w != first], 5),
            "copied again later, the formula must show again")

    def test_second_start_brings_the_window_back_from_the_tray(self):
        program = self.start()
        main = self.window(MAIN)
        for hide in (["wmctrl", "-i", "-c", main], ["xdotool", "windowminimize", main]):
            self.session.run(hide)
            self.assertTrue(self.session.wait_for(lambda: self.hidden_in_tray(main), 5),
                            "not hidden into the tray: %s" % hide)
            second = subprocess.run([self.program], env=self.session.env(), timeout=15)
            self.assertEqual(second.returncode, 0)
            self.assertTrue(self.session.wait_for(lambda: self.session.windows(MAIN), 5))
            self.assertIn(int(self.window(MAIN)), self.session.managed())
            self.assertIsNone(program.poll())

    def test_f9_switches_to_the_bar_and_back(self):
        self.start()
        main = self.window(MAIN)
        self.activate(main)
        self.session.key("F9")
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(BAR), 5))
        self.assertTrue(self.session.wait_for(lambda: self.hidden_in_tray(main), 5))
        self.assertIsNotNone(self.balloon("^Zerafin提示: 如果您看不到简易模式窗口"))
        self.activate(self.window(BAR))
        self.session.type("nacl")
        self.session.key("Return")  # takes NaCl
        self.assertEqual(self.copy_from_focus(), "NaCl")
        self.session.key("F9")
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(MAIN), 5))
        self.assertFalse(self.session.windows(BAR))

        # Dragged by its label, the bar follows the pointer; a double click there returns.
        self.session.key("F9")
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(BAR), 5))
        bar = self.window(BAR)
        x, y, _, _ = self.session.geometry(bar)
        self.session.run(["xdotool", "mousemove", str(x + 20), str(y + 18), "mousedown", "1"])
        for _ in range(10):
            self.session.run(["xdotool", "mousemove_relative", "--", "10", "15"])
            time.sleep(0.02)
        self.session.run(["xdotool", "mouseup", "1"])
        self.assertTrue(self.session.wait_for(
            lambda: self.session.geometry(bar)[:2] == (x + 100, y + 150), 3),
            "dragged to %r" % (self.session.geometry(bar),))
        self.session.run(["xdotool", "mousemove", str(x + 115), str(y + 168),
                          "click", "--repeat", "2", "--delay", "80", "1"])
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(MAIN), 5))
        self.assertFalse(self.session.windows(BAR))

    def test_start_in_compact_mode_and_auto_hide(self):
        self.write_ini("[Performance]\nSimpleLeft=200\nSimpleTop=0\nisSimpleForm=1\n")
        program = self.start(BAR, COMPACT_HINT)  # with the long start-up hint
        bar = self.window(BAR)
        self.assertEqual(self.session.geometry(bar), (200, 0, BAR_WIDTH, BAR_HEIGHT))
        self.assertFalse(self.session.windows(MAIN), "the main window must not show")

        # While the user types in it, the bar stays; another program active, it slides up.
        self.session.run(["xdotool", "mousemove", "700", "400"])
        other = self.session.start(["xmessage", "-geometry", "+600+300", "another program"])
        self.assertTrue(self.session.wait_for(lambda: self.session.windows("^xmessage"), 5))
        self.activate(self.window("^xmessage"))
        self.assertTrue(self.session.wait_for(lambda: self.session.geometry(bar)[1] == 5 - 35, 6),
                        "the docked bar did not slide up: %r" % (self.session.geometry(bar),))
        # The pointer on its strip brings it back.
        self.session.run(["xdotool", "mousemove", "300", "2"])
        self.assertTrue(self.session.wait_for(lambda: self.session.geometry(bar)[1] == 0, 2))
        self.session.run(["xdotool", "mousemove", "700", "400"])
        self.assertTrue(self.session.wait_for(lambda: self.session.geometry(bar)[1] == -30, 6))

        # A formula copied in the other program comes into the bar, 2 px below the edge.
        self.copy("CuSO4")
        self.assertTrue(self.session.wait_for(lambda: self.session.geometry(bar)[1] == 2, 3),
                        "the copied formula did not bring the bar down")
        self.activate(bar)
        self.assertEqual(self.copy_from_focus(), "CuSO4")
        other.kill()

        # Ending in compact mode starts the next run in it.
        program.terminate()
        program.wait(timeout=10)
        ini = self.read_ini()
        self.assertIn("isSimpleForm=1", ini)
        self.assertIn("SimpleLeft=200", ini)


def service_missing():
    from fake_notifications import interpreter
    return interpreter() is None


class ServiceCase(SessionCase):
    """With the desktop's notification service (the fake one) on the session's bus: balloons go
    there, not into Qt's own balloon, and its click (ActionInvoked "default") is the balloon's."""

    def setUp(self):
        super().setUp()
        self.service = self.session.start_notifications()

    def start(self, window=MAIN, hint=MAIN_HINT):
        program = self.session.start([self.program])
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(window), 15),
                        "no window %s appeared" % window)
        if self.tray:
            # The start-up hint points at the icon: it comes once the tray holds it.
            self.notified("Zerafin提示", 10)
        return program

    def notified(self, summary, seconds=5):
        """The Notify call whose summary is `summary`, once it arrives."""
        try:
            return self.service.wait_event(
                lambda e: e["event"] == "notify" and e["summary"] == summary, seconds)
        except RuntimeError:
            self.fail("no notification %r; got %r\n%s" % (
                summary, [n["summary"] for n in self.service.notifications()],
                self.session.logs()))

    def assert_nothing_for(self, *texts):
        time.sleep(1.0)
        summaries = [n["summary"] for n in self.service.notifications()]
        for text in texts:
            self.assertNotIn(text.strip(), summaries)

    def click(self, notification):
        self.service.command(do="invoke", id=notification["id"], action="default")

    def assert_shows_result(self, formula, weight):
        """The main window is back and shows the formula with its weight."""
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(MAIN), 5),
                        "the click did not bring the main window back")
        self.activate(self.window(MAIN))
        self.assertEqual(self.copy_from_focus(), formula)
        self.session.key("Tab")  # the live result next to it
        self.assertEqual(self.copy_from_focus().strip(), weight)


@unittest.skipIf(needed_tools_missing() or service_missing(),
                 "missing: %s" % " ".join(needed_tools_missing() or ["python3-dbus/python3-gi"]))
class NotificationServiceTest(ServiceCase):
    """A tray host and a notification service, as on most desktops."""
    tray = True

    def test_formula_notification_and_its_click(self):
        program = self.start()
        hint = self.service.notifications()[0]
        self.assertEqual(hint["body"], "您可以从这里切换到简易窗口模式。")
        main = self.window(MAIN)
        self.session.run(["wmctrl", "-i", "-c", main])
        self.assertTrue(self.session.wait_for(lambda: self.hidden_in_tray(main), 5))
        # A click on the hint does nothing.
        self.click(hint)
        time.sleep(0.5)
        self.assertFalse(self.session.windows(MAIN), "the hint's click showed the window")

        for text in ("nacl", "12.5"):
            self.copy(text)
        self.assert_nothing_for("nacl", "12.5")
        self.copy("NaCl")
        shown = self.notified("NaCl")
        self.assertEqual(shown["body"], "58.4425\n\n点击此处获得详细结果...")
        self.assertEqual(shown["app_name"], "Zerafin")
        self.assertEqual(shown["expire_timeout"], 5000)
        self.assertIn("default", shown["actions"][::2])
        self.assertFalse(self.session.windows("^NaCl: "), "Qt drew a balloon of its own too")
        self.assertFalse(self.session.windows(MAIN))

        self.click(shown)
        self.assert_shows_result("NaCl", "58.4425")
        self.assertIsNone(program.poll())

    def test_copied_text_is_trimmed_and_sent_whole(self):
        self.start()
        self.copy("  H2O\n")
        self.assertTrue(self.notified("H2O")["body"].startswith("18.0153\n"))
        # The service gets the whole title (it wraps or cuts it as its desktop does).
        formula = "-".join(["CuSO4"] * 17)
        self.copy(formula)
        self.notified(formula)


@unittest.skipIf(needed_tools_missing() or service_missing(),
                 "missing: %s" % " ".join(needed_tools_missing() or ["python3-dbus/python3-gi"]))
class NotificationServiceNoTrayTest(ServiceCase):
    """GNOME without the AppIndicator extension: no tray, but a notification service."""
    tray = False

    def test_formula_notification_without_tray_and_its_click(self):
        program = self.start()
        main = self.window(MAIN)
        self.session.run(["wmctrl", "-i", "-c", main])
        self.assertTrue(self.session.wait_for(lambda: "Iconic" in self.session.wm_state(main), 5))
        self.copy("nacl")
        self.assert_nothing_for("nacl")
        self.copy("NaCl")
        shown = self.notified("NaCl")
        self.assertIn("58.4425", shown["body"])
        self.click(shown)
        self.assert_shows_result("NaCl", "58.4425")
        self.assertNotIn("Iconic", self.session.wm_state(main))
        self.assertIsNone(program.poll())


@unittest.skipIf(needed_tools_missing(), "missing: %s" % " ".join(needed_tools_missing()))
class NoTrayTest(SessionCase):
    """Without a tray host the windows must stay reachable on the task bar."""
    tray = False

    def test_close_and_minimise_keep_the_window_on_the_task_bar(self):
        program = self.start()
        main = self.window(MAIN)
        for hide in (["wmctrl", "-i", "-c", main], ["xdotool", "windowminimize", main]):
            self.session.run(hide)
            self.assertTrue(self.session.wait_for(lambda: "Iconic" in self.session.wm_state(main),
                                                  5), "not minimised: %s" % hide)
            time.sleep(0.5)
            self.assertIn(int(main), self.session.managed(), "gone from the task bar")
            self.assertIsNone(program.poll())
            self.session.run(["xdotool", "windowactivate", "--sync", main], check=False)
            self.assertTrue(self.session.wait_for(lambda: self.session.windows(MAIN), 5))

    def test_compact_bar_is_on_the_task_bar(self):
        self.start()
        self.activate(self.window(MAIN))
        self.session.key("F9")
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(BAR), 5))
        self.assertIn(int(self.window(BAR)), self.session.managed())
        self.session.key("F9")
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(MAIN), 5))


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
