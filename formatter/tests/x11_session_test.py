#!/usr/bin/env python3
"""Pelbar in a real X session, the way a user meets it.

The test starts its own Xvfb (display number chosen by the server, so parallel runs never
collide), fluxbox as window manager and tray, and Pelbar; xclip plays the other program.
It checks, in order:
  1. the close box hides the window to the tray and Pelbar keeps running;
  2. text copied in another program while Pelbar is in the tray comes back formatted:
     the clipboard then offers HTML with <sub> and RTF with \\sub (under all three RTF types);
  3. a second start hands over (shows the hidden window) and ends with exit code 0;
  4. a copy made while Pelbar is the active window starts nothing.
Every process started here is ended at the end, also on failure.
Exit 0 on success, 1 on failure, 77 (skip) when a needed program is missing.
"""
import argparse
import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
FLUXBOX_INIT = """session.screen0.toolbar.tools: iconbar, systemtray
session.screen0.toolbar.placement: BottomCenter
session.screen0.toolbar.widthPercent: 100
session.screen0.focusNewWindows: true
session.screen0.rootCommand:
session.styleOverlay: ~/.fluxbox/overlay
"""
FLUXBOX_KEYS = "Mod1 F4 :Close\n"


class Failure(Exception):
    pass


def die_with_test():
    """In each child: end it when this script ends, even when the script itself is killed."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Session:
    def __init__(self):
        self.procs = []  # (name, Popen), ended newest first
        self.tmp = tempfile.mkdtemp(prefix="pelbar-x11-")
        self.home = os.path.join(self.tmp, "home")
        self.runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(os.path.join(self.home, ".fluxbox"))
        os.makedirs(self.runtime, mode=0o700)
        with open(os.path.join(self.home, ".fluxbox", "init"), "w") as f:
            f.write(FLUXBOX_INIT)
        with open(os.path.join(self.home, ".fluxbox", "keys"), "w") as f:
            f.write(FLUXBOX_KEYS)
        with open(os.path.join(self.home, ".fluxbox", "overlay"), "w") as f:
            f.write("background: none\n")
        self.env = None

    def start(self, name, cmd, **kw):
        log = open(os.path.join(self.tmp, name + ".log"), "ab")
        kw.setdefault("stdout", log)
        kw.setdefault("stderr", log)
        kw.setdefault("stdin", subprocess.DEVNULL)
        p = subprocess.Popen(cmd, env=kw.pop("env", self.env), preexec_fn=die_with_test, **kw)
        self.procs.append((name, p))
        return p

    def start_x(self):
        r, w = os.pipe()
        self.start("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24",
                            "-nolisten", "tcp"], env=dict(os.environ), pass_fds=(w,))
        os.close(w)
        data = b""
        deadline = time.time() + 15
        while not data.endswith(b"\n"):
            ready, _, _ = select.select([r], [], [], max(0, deadline - time.time()))
            if not ready:
                raise Failure("Xvfb did not report a display")
            chunk = os.read(r, 64)
            if not chunk:
                raise Failure("Xvfb ended without a display")
            data += chunk
        os.close(r)
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "XDG_SESSION_TYPE")}
        env.update(DISPLAY=":" + data.decode().strip(), HOME=self.home,
                   XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM="xcb",
                   # no D-Bus session: Qt must use the XEmbed tray of fluxbox
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/pelbar-test-bus",
                   LANG="C.UTF-8")
        self.env = env

    def stop_all(self):
        for name, p in reversed(self.procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(5)
        self.procs.clear()

    def logs(self):
        out = []
        for name in sorted(os.listdir(self.tmp)):
            if name.endswith(".log"):
                with open(os.path.join(self.tmp, name), errors="replace") as f:
                    text = f.read().strip()
                if text:
                    out.append("--- %s ---\n%s" % (name, text[-3000:]))
        return "\n".join(out)

    def run(self, cmd, timeout=10, check=True):
        r = subprocess.run(cmd, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=timeout)
        if check and r.returncode != 0:
            raise Failure("%s failed (%d): %s" % (cmd, r.returncode, r.stderr.decode()))
        return r

    def clipboard(self, target):
        return self.run(["xclip", "-o", "-selection", "clipboard", "-t", target],
                        check=False).stdout.decode("utf-8", "replace")

    def copy(self, text):
        """Another program copies `text`; xclip owns the clipboard until someone else takes it."""
        p = self.start("xclip", ["xclip", "-selection", "clipboard", "-quiet", "-t",
                                 "UTF8_STRING"], stdin=subprocess.PIPE)
        p.stdin.write(text.encode())
        p.stdin.close()
        wait_for(lambda: text in self.clipboard("UTF8_STRING"), 5, "xclip did not own the clipboard")
        return p

    def visible_pelbar(self):
        r = self.run(["xdotool", "search", "--onlyvisible", "--name", "^Pelbar$"], check=False)
        return r.stdout.decode().split()


def wait_for(predicate, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.1)
    raise Failure("timed out: " + what)


def bare_html(html):
    html = re.sub(r' style="[^"]*"', "", html)
    html = re.sub(r"</?span>", "", html)
    m = re.search(r"<!--StartFragment-->(.*)<!--EndFragment-->", html, re.S)
    return m.group(1).strip() if m else html


def check(condition, message):
    if not condition:
        raise Failure(message)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pelbar", required=True)
    ap.add_argument("--trayprobe", required=True)
    args = ap.parse_args()
    for tool in ("Xvfb", "fluxbox", "xclip", "xdotool"):
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed" % tool)
            return SKIP

    s = Session()
    try:
        s.start_x()
        s.start("fluxbox", ["fluxbox"])
        if s.run([args.trayprobe, "15"], timeout=30, check=False).returncode != 0:
            raise Failure("no system tray from fluxbox")

        pelbar = s.start("pelbar", [args.pelbar])
        wait_for(lambda: s.visible_pelbar(), 15, "Pelbar's window")
        window = s.visible_pelbar()[0]
        time.sleep(1.0)  # let the tray icon dock

        # 1. The close box hides the window to the tray; Pelbar keeps running.
        s.run(["xdotool", "windowactivate", "--sync", window])
        s.run(["xdotool", "key", "--clearmodifiers", "alt+F4"])
        wait_for(lambda: not s.visible_pelbar(), 10, "window hidden to the tray by the close box")
        time.sleep(0.5)
        check(pelbar.poll() is None, "Pelbar ended on the close box")
        print("ok 1 - close box hides to the tray")

        # 2. Another program copies a formula: shortly after, the clipboard holds the result.
        other = s.copy("Fe2(SO4)3")
        wait_for(lambda: "text/html" in s.clipboard("TARGETS"), 10, "formatted result on the clipboard")
        targets = s.clipboard("TARGETS").split()
        for t in ("text/html", "text/rtf", "text/richtext", "application/rtf"):
            check(t in targets, "clipboard lacks %s: %s" % (t, targets))
        html = s.clipboard("text/html")
        check(bare_html(html) == "<p>Fe<sub>2</sub>(SO<sub>4</sub>)<sub>3</sub></p>",
              "unexpected HTML: " + html)
        rtf = s.clipboard("text/rtf")
        check(re.search(r"Fe\}\{[^{}]*\\sub 2\}\{[^{}]* \(SO\}\{[^{}]*\\sub 4\}\{[^{}]* \)\}"
                        r"\{[^{}]*\\sub 3\}", rtf), "unexpected RTF: " + rtf)
        check(not rtf.rstrip().endswith("\\par}"), "RTF ends with a paragraph mark")
        for t in ("text/richtext", "application/rtf"):
            check(s.clipboard(t) == rtf, "%s differs from text/rtf" % t)
        check(s.clipboard("UTF8_STRING") == "Fe2(SO4)3", "plain text changed")
        wait_for(lambda: other.poll() is not None, 5, "the copying program losing the clipboard")
        check(not s.visible_pelbar(), "the window showed up during automatic processing")
        print("ok 2 - copied formula comes back formatted")

        # 3. A second start shows the hidden window and ends.
        second = s.start("pelbar-second", [args.pelbar])
        try:
            code = second.wait(10)
        except subprocess.TimeoutExpired:
            raise Failure("the second start did not end")
        check(code == 0, "the second start ended with %d" % code)
        wait_for(lambda: s.visible_pelbar(), 10, "the window shown by the second start")
        check(pelbar.poll() is None, "the first Pelbar ended")
        print("ok 3 - second start hands over and ends")

        # 4. A copy while Pelbar is the active window starts nothing.
        window = s.visible_pelbar()[0]
        s.run(["xdotool", "windowactivate", "--sync", window])
        wait_for(lambda: s.run(["xdotool", "getactivewindow"], check=False).stdout.decode().strip()
                 == window, 5, "Pelbar active")
        time.sleep(0.3)
        other = s.copy("H2SO4")
        time.sleep(1.5)
        check("text/html" not in s.clipboard("TARGETS"), "a copy inside Pelbar was processed")
        check(other.poll() is None, "the copying program lost the clipboard")
        check(s.clipboard("UTF8_STRING") == "H2SO4", "the copied text changed")
        print("ok 4 - copy while Pelbar is active starts nothing")
        return 0
    except (Failure, subprocess.TimeoutExpired) as e:
        print("FAIL: %s" % e)
        s.stop_all()
        print(s.logs())
        return 1
    finally:
        s.stop_all()
        shutil.rmtree(s.tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
