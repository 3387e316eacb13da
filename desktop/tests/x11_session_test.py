#!/usr/bin/env python3
"""Under Xvfb: the session harness itself (a display, a tray, the clipboard, and nothing left
behind), and the notifier's two ways to a balloon: the tray icon's own balloon when no
notification service is on the bus (clicked with the mouse), and the service when there is one
(the fake service's click reaches the program, and no balloon of Qt's own appears).

usage: x11_session_test.py --notify-probe PROGRAM --trayprobe PROGRAM
"""
import argparse
import os
import select
import shutil
import subprocess
import sys
import time
import unittest

from fake_notifications import interpreter
from x11_session import NO_BUS, X11Session, missing_tools

NOTIFY_PROBE = None
TRAYPROBE = None
TITLE = "NaCl"
TEXT = "58.4425 点击此处获得详细结果..."


def read_line(process, seconds):
    """The next line the process prints, or None after `seconds`."""
    ready, _, _ = select.select([process.stdout], [], [], seconds)
    return process.stdout.readline().decode().strip() if ready else None


def probe_windows(session):
    """(id, width, height) of the probe's visible windows: its tray icon, and any balloon."""
    out = []
    ids = session.run(["xdotool", "search", "--onlyvisible", "--class", "desktop_notify_probe"],
                      check=False).stdout.split()
    for window in ids:
        geometry = session.run(["xdotool", "getwindowgeometry", "--shell", window],
                               check=False).stdout
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        out.append((window, int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0)),
                    int(values.get("X", 0)), int(values.get("Y", 0))))
    return out


def balloons(session):
    return [w for w in probe_windows(session) if w[1] > 40 and w[2] > 40]


@unittest.skipIf(missing_tools(), "missing: %s" % " ".join(missing_tools()))
class SessionTest(unittest.TestCase):
    def test_harness_gives_a_desktop_and_leaves_nothing_behind(self):
        session = X11Session(prefix="desktop-x11-")
        try:
            session.open()
            self.assertEqual(session.run(["xdotool", "getdisplaygeometry"]).stdout.split(),
                             ["1280", "800"])
            self.assertTrue(session.wait_for_tray(TRAYPROBE), "no tray from fluxbox")
            other = session.copy("元素 H2SO4")
            self.assertEqual(session.clipboard(), "元素 H2SO4")
            # Nothing of the developer's session: neither the display nor the bus.
            self.assertNotEqual(session.display, os.environ.get("DISPLAY"))
            self.assertEqual(session.env()["DBUS_SESSION_BUS_ADDRESS"], NO_BUS)
            sleeper = session.start(["sleep", "300"])
            started = [p for _, p in session._processes]
        finally:
            session.close()
        for p in started + [other, sleeper]:
            self.assertIsNotNone(p.poll(), "a started process outlived the session")
        self.assertFalse(os.path.exists(session.tmp))

    @unittest.skipIf(shutil.which("trayer") is None, "trayer is missing")
    def test_tray_probe_finds_a_tray_that_comes_late(self):
        session = X11Session(prefix="desktop-x11-")
        init = os.path.join(session.home, ".fluxbox", "init")
        with open(init) as f:
            text = f.read()
        with open(init, "w") as f:
            f.write(text.replace("iconbar, systemtray", "iconbar"))
        with session:
            # No tray: the probe looks for its time and says no.
            self.assertFalse(session.wait_for_tray(TRAYPROBE, 1), "a tray without a tray host")
            probe = session.start([TRAYPROBE, "30"], name="trayprobe")
            time.sleep(1.5)
            self.assertIsNone(probe.poll(), "found a tray before there was one")
            session.start(["trayer", "--edge", "bottom"])
            self.assertTrue(session.wait_for(lambda: probe.poll() is not None, 15),
                            "the tray that came late was not found")
            self.assertEqual(probe.returncode, 0)

    def test_balloon_without_a_service_is_the_tray_icons_own(self):
        with X11Session(prefix="desktop-x11-") as session:
            self.assertTrue(session.wait_for_tray(TRAYPROBE), "no tray from fluxbox")
            probe = session.start([NOTIFY_PROBE, TITLE, TEXT], name="probe",
                                  stdout=subprocess.PIPE)
            self.assertEqual(read_line(probe, 30), "shown 1", session.logs())
            self.assertTrue(session.wait_for(lambda: balloons(session), 5),
                            "no balloon on the screen")
            _, width, height, x, y = balloons(session)[0]
            # A click on the text: away from the close button at the top and from the
            # pointer at the bottom, which lies outside the balloon's shape.
            session.run(["xdotool", "mousemove", str(x + width // 3), str(y + height // 2 + 4),
                         "click", "1"])
            self.assertEqual(read_line(probe, 10), "clicked %s|%s" % (TITLE, TEXT))

    @unittest.skipIf(shutil.which("dbus-daemon") is None or interpreter() is None,
                     "dbus-daemon or python3-dbus/python3-gi is missing")
    def test_balloon_through_the_notification_service(self):
        with X11Session(prefix="desktop-x11-", bus=True) as session:
            self.assertTrue(session.wait_for_tray(TRAYPROBE), "no tray from fluxbox")
            service = session.start_notifications()
            probe = session.start([NOTIFY_PROBE, TITLE, TEXT], name="probe",
                                  stdout=subprocess.PIPE)
            self.assertEqual(read_line(probe, 30), "shown 1", session.logs())
            shown = service.wait_event(lambda e: e["event"] == "notify", 10)
            self.assertEqual((shown["summary"], shown["body"], shown["app_name"]),
                             (TITLE, TEXT, "NotifyProbe"))
            time.sleep(0.5)
            self.assertEqual(balloons(session), [], "Qt drew a balloon of its own too")
            service.command(do="invoke", id=shown["id"], action="default")
            self.assertEqual(read_line(probe, 10), "clicked %s|%s" % (TITLE, TEXT))


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--notify-probe", required=True)
    ap.add_argument("--trayprobe", required=True)
    args, rest = ap.parse_known_args()
    NOTIFY_PROBE, TRAYPROBE = args.notify_probe, args.trayprobe
    unittest.main(argv=[sys.argv[0], "-v"] + rest)
