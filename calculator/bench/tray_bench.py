"""Zerafin in the background, timed in the real program under Xvfb with fluxbox and its tray:
1. from another program's copy (xclip taking the clipboard) to the formula balloon, for formulas
   of 100 characters, the watch's fixed read delay given separately and left out: without a
   notification service to Qt's own balloon on screen, and with the (fake) service on the
   session bus to its Notify call arriving there;
2. the processor time the program takes while idle: in the main window, with the compact bar
   below the top edge (no polling), and docked and slid up (the pointer polled).
usage: tray_bench.py ZERAFIN [COPIES] [IDLE_SECONDS]"""
import ctypes
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "desktop", "testing"))
from zerafin_tray_x11_test import TraySession  # noqa: E402

READ_DELAY_MS = 20  # TClipboardWatch::ReadDelayMsecs
PARTS = ["CuSO4", "5H2O", "[Cu(NH3)4]", "SO4", "C6H12O6", "(NH4)2", "{13C}O2", "Fe2(SO4)3",
         "K4[Fe(CN)6]", "Ca3(PO4)2"]


def formula(length, variant):
    """A valid formula of exactly `length` characters, different for each variant."""
    text = "C%d" % (variant + 2)
    i = variant
    while len(text) + 1 + len(PARTS[i % len(PARTS)]) <= length:
        text += "-" + PARTS[i % len(PARTS)]
        i += 1
    return text + "H" * (length - len(text))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class MapWatch:
    """Tells when a window is mapped on the screen, from the X server's own events (no polling)."""
    MAP_NOTIFY = 19
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(display.encode())
        x.XSelectInput(self.display, x.XDefaultRootWindow(self.display),
                       self.SUBSTRUCTURE_NOTIFY_MASK)
        x.XFlush(self.display)
        self.fd = x.XConnectionNumber(self.display)
        self.event = ctypes.create_string_buffer(192)

    def drain(self):
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, self.event)

    def wait_override_redirect_map(self, seconds):
        """The time of the next map of an override-redirect window (balloons and tooltips)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while self.x.XPending(self.display):
                self.x.XNextEvent(self.display, self.event)
                kind = int.from_bytes(self.event.raw[0:4], "little")
                override = int.from_bytes(self.event.raw[48:52], "little")
                if kind == self.MAP_NOTIFY and override:
                    return time.monotonic()
            select.select([self.fd], [], [], 0.05)
        return None

    def close(self):
        self.x.XCloseDisplay(self.display)


def start(session, program, ini, window):
    folder = os.path.dirname(program)
    with open(os.path.join(folder, "Zerafin.INI"), "w") as f:
        f.write(ini.replace("\n", "\r\n"))
    p = session.start([program])
    if not session.wait_for(lambda: session.windows(window), 15):
        raise SystemExit("no window %s" % window)
    time.sleep(1.5)  # the start-up hint and the tray settle
    return p


def xclip_ready(session, text):
    """Another program holding `text`, which takes the clipboard when its input is closed: the
    copy is timed from that moment."""
    owner = session.start(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE)
    owner.stdin.write(text.encode())
    time.sleep(0.3)  # xclip is running and waits for the end of its input
    return owner


def copy_to_balloon(session, program, copies):
    p = start(session, program, "", "^Zerafin 6\\.5\\.0$")
    watch = MapWatch(session.display)
    times = []
    for i in range(copies):
        text = formula(100, i)
        owner = xclip_ready(session, text)
        watch.drain()
        began = time.monotonic()
        owner.stdin.close()  # now it takes the clipboard
        shown = watch.wait_override_redirect_map(5)
        named = session.wait_for(lambda: session.windows("^" + re.escape(text[:20])), 2)
        if shown is None or not named:
            raise SystemExit("no balloon for %s" % text)
        times.append((shown - began) * 1000 - READ_DELAY_MS)
        owner.kill()
        owner.wait()
        time.sleep(0.3)
    watch.close()
    p.kill()
    p.wait()
    print("copy to balloon on screen, 100-character formulas (the read delay of %d ms left out): "
          "median %.1f ms, best %.1f ms, worst %.1f ms over %d copies"
          % (READ_DELAY_MS, statistics.median(times), min(times), max(times), len(times)))


def copy_to_notification(session, program, copies):
    service = session.start_notifications()
    p = start(session, program, "", "^Zerafin 6\\.5\\.0$")
    service.wait_event(lambda e: e["event"] == "notify" and e["summary"] == "Zerafin提示", 10)
    times = []
    for i in range(copies):
        text = formula(100, i)
        owner = xclip_ready(session, text)
        began = time.monotonic()
        owner.stdin.close()  # now it takes the clipboard
        try:
            service.wait_event(lambda e: e["event"] == "notify" and e["summary"] == text, 5)
        except RuntimeError:
            raise SystemExit("no notification for %s" % text)
        times.append((time.monotonic() - began) * 1000 - READ_DELAY_MS)
        owner.kill()
        owner.wait()
        time.sleep(0.3)
    p.kill()
    p.wait()
    service.process.kill()
    service.process.wait()
    print("copy to Notify at the notification service, 100-character formulas (the read delay "
          "of %d ms left out): median %.1f ms, best %.1f ms, worst %.1f ms over %d copies"
          % (READ_DELAY_MS, statistics.median(times), min(times), max(times), len(times)))


def idle_cpu(session, program, seconds):
    cases = [
        ("main window", "", "^Zerafin 6\\.5\\.0$", False),
        ("compact bar below the top edge", "[Performance]\nSimpleLeft=200\nSimpleTop=40\n"
         "isSimpleForm=1\n", "^简易模式", True),
        ("compact bar docked and slid up", "[Performance]\nSimpleLeft=200\nSimpleTop=0\n"
         "isSimpleForm=1\n", "^简易模式", True),
    ]
    for name, ini, window, compact in cases:
        p = start(session, program, ini, window)
        other = None
        if compact:
            # Another program is active and the pointer is elsewhere: a docked bar slides up.
            session.run(["xdotool", "mousemove", "700", "400"])
            other = session.start(["xmessage", "-geometry", "+600+300", "another program"])
            session.wait_for(lambda: session.windows("^xmessage"), 5)
            session.run(["xdotool", "windowactivate", "--sync", session.wait_window("^xmessage")],
                        check=False)
            time.sleep(4)
            top = session.geometry(session.wait_window("^简易模式"))[1]
            name += " (its top at %d)" % top
        before = cpu_seconds(p.pid)
        time.sleep(seconds)
        used = cpu_seconds(p.pid) - before
        print("idle, %s: %.2f %% of one core (%.3f s of processor time in %d s)"
              % (name, 100 * used / seconds, used, seconds))
        if other:
            other.kill()
            other.wait()
        p.kill()
        p.wait()


def main():
    program_file = sys.argv[1]
    copies = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    with TraySession(True) as session:
        folder = os.path.join(session.home, "app")
        os.makedirs(folder)
        program = os.path.join(folder, "Zerafin")
        shutil.copy2(program_file, program)
        copy_to_balloon(session, program, copies)
        copy_to_notification(session, program, copies)
        idle_cpu(session, program, seconds)


if __name__ == "__main__":
    main()
