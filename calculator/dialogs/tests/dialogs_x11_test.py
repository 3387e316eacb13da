"""The real Zerafin's dialogs under Xvfb with a window manager: opened from the keyboard, modal,
above the main window and with its stay-on-top state, closed by Esc or Enter, and what "确定"
writes; the main window's opacity as the X server sees it."""
import os
import shutil
import sys
import time
import unittest

from x11_session import X11Session

PROGRAM = None
CAPTION = "Zerafin 6.5.0"


def needed_tools_missing():
    return [t for t in ("Xvfb", "fluxbox", "xdotool", "xprop") if shutil.which(t) is None]


@unittest.skipIf(needed_tools_missing(), "missing: %s" % " ".join(needed_tools_missing()))
class ZerafinDialogsTest(unittest.TestCase):
    def setUp(self):
        self.session = X11Session().__enter__()
        self.folder = os.path.join(self.session.home, "app")
        os.makedirs(self.folder)
        self.program = os.path.join(self.folder, "Zerafin")
        shutil.copy2(PROGRAM, self.program)
        self.ini = os.path.join(self.folder, "Zerafin.INI")

    def tearDown(self):
        self.session.__exit__(None, None, None)

    def start(self, ini_text=None):
        if ini_text is not None:
            with open(self.ini, "w", encoding="utf-8", newline="") as ini:
                ini.write(ini_text)
        self.process = self.session.start([self.program])
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(CAPTION), 15),
                        "the main window did not appear")
        self.main = self.session.wait_window(CAPTION)
        self.session.run(["xdotool", "windowactivate", "--sync", self.main], check=False)
        time.sleep(0.3)

    def wait_window(self, title, seconds=5):
        exact = "^%s$" % title
        self.assertTrue(self.session.wait_for(lambda: self.session.windows(exact), seconds),
                        "no window %r" % title)
        return self.session.wait_window(exact)

    def wait_gone(self, title, seconds=5):
        return self.session.wait_for(lambda: not self.session.windows("^%s$" % title), seconds)

    def prop(self, window, name):
        return self.session.run(["xprop", "-id", window, name], check=False).stdout

    def active_title(self):
        window = self.session.run(["xdotool", "getactivewindow"], check=False).stdout.strip()
        return self.session.run(["xdotool", "getwindowname", window], check=False).stdout.strip()

    def test_f10_opens_the_settings_modally_and_esc_closes_them(self):
        self.start()
        self.session.key("F10")
        dialog = self.wait_window("设置")
        self.assertIn("_NET_WM_STATE_MODAL", self.prop(dialog, "_NET_WM_STATE"))
        self.assertIn(hex(int(self.main)), self.prop(dialog, "WM_TRANSIENT_FOR"))
        self.assertNotIn("_NET_WM_STATE_ABOVE", self.prop(dialog, "_NET_WM_STATE"))
        self.assertEqual(self.active_title(), "设置")
        self.session.key("Escape")
        self.assertTrue(self.wait_gone("设置"), "Esc must close the settings")
        self.assertFalse(os.path.exists(self.ini), "cancelling writes nothing")

    def test_dialogs_take_the_main_windows_stay_on_top_state(self):
        self.start("[Performance]\r\nOpOnTop=1\r\n")
        self.assertIn("_NET_WM_STATE_ABOVE", self.prop(self.main, "_NET_WM_STATE"))
        self.session.key("F10")
        dialog = self.wait_window("设置")
        self.assertIn("_NET_WM_STATE_ABOVE", self.prop(dialog, "_NET_WM_STATE"))
        self.session.key("Escape")
        self.assertTrue(self.wait_gone("设置"))
        self.session.key("alt+h")
        time.sleep(0.3)
        self.session.key("a")
        about = self.wait_window("关于Zerafin")
        self.assertIn("_NET_WM_STATE_ABOVE", self.prop(about, "_NET_WM_STATE"))
        self.session.key("Return")
        self.assertTrue(self.wait_gone("关于Zerafin"), "Enter must close the about box")

    def test_enter_confirms_and_writes_the_file(self):
        self.start()
        self.session.key("F10")
        self.wait_window("设置")
        self.session.key("Return")
        self.assertTrue(self.wait_gone("设置"))
        self.assertTrue(self.session.wait_for(lambda: os.path.exists(self.ini), 5))
        with open(self.ini, encoding="utf-8") as ini:
            text = ini.read()
        self.assertIn("[Calculation]", text)
        self.assertIn("OpAtomWeight=1", text)
        self.assertIn("[User Define Atom Weight]", text)
        self.assertIsNone(self.process.poll())

    def test_a_restored_dialog_keeps_what_was_chosen(self):
        self.start()
        self.session.key("F10")
        dialog = self.wait_window("设置")
        self.session.key("Tab", "Tab", "Up")  # from "确定" past "取消" to the decimals: 4 -> 5
        self.session.run(["xdotool", "windowminimize", "--sync", dialog], check=False)
        self.assertTrue(self.session.wait_for(lambda: not self.session.windows("^设置$"), 5))
        self.session.run(["xdotool", "windowactivate", "--sync", dialog], check=False)
        self.wait_window("设置")
        time.sleep(0.3)
        self.session.key("Return")
        self.assertTrue(self.wait_gone("设置"))
        self.assertTrue(self.session.wait_for(lambda: os.path.exists(self.ini), 5))
        with open(self.ini, encoding="utf-8") as ini:
            self.assertIn("Precise=5", ini.read())

    def test_translucency_reaches_the_x_server(self):
        self.start("[Performance]\r\nOpBlend=1\r\nAlphaBlend=128\r\n")
        opacity = self.prop(self.main, "_NET_WM_WINDOW_OPACITY")
        self.assertIn("= %d" % (0xFFFFFFFF * 128 // 255), opacity)


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"])
