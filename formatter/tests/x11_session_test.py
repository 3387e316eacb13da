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
import re
import subprocess
import sys
import time

from x11_session import X11Session, missing_tools

SKIP = 77


class Failure(Exception):
    pass


def wait_for(session, predicate, seconds, what):
    if not session.wait_for(predicate, seconds):
        raise Failure("timed out: " + what)


def visible_pelbar(session):
    return session.windows("^Pelbar$")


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
    if missing_tools():
        print("SKIP: not installed: %s" % " ".join(missing_tools()))
        return SKIP

    s = X11Session(prefix="pelbar-x11-")
    try:
        s.open()
        if not s.wait_for_tray(args.trayprobe):
            raise Failure("no system tray from fluxbox")

        pelbar = s.start([args.pelbar], name="pelbar")
        wait_for(s, lambda: visible_pelbar(s), 15, "Pelbar's window")
        window = visible_pelbar(s)[0]
        time.sleep(1.0)  # let the tray icon dock

        # 1. The close box hides the window to the tray; Pelbar keeps running.
        s.activate(window)
        s.key("alt+F4")
        wait_for(s, lambda: not visible_pelbar(s), 10, "window hidden to the tray by the close box")
        time.sleep(0.5)
        check(pelbar.poll() is None, "Pelbar ended on the close box")
        print("ok 1 - close box hides to the tray")

        # 2. Another program copies a formula: shortly after, the clipboard holds the result.
        other = s.copy("Fe2(SO4)3")
        wait_for(s, lambda: "text/html" in s.clipboard("TARGETS"), 10,
                 "formatted result on the clipboard")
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
        wait_for(s, lambda: other.poll() is not None, 5, "the copying program losing the clipboard")
        check(not visible_pelbar(s), "the window showed up during automatic processing")
        print("ok 2 - copied formula comes back formatted")

        # 3. A second start shows the hidden window and ends.
        second = s.start([args.pelbar], name="pelbar-second")
        try:
            code = second.wait(10)
        except subprocess.TimeoutExpired:
            raise Failure("the second start did not end")
        check(code == 0, "the second start ended with %d" % code)
        wait_for(s, lambda: visible_pelbar(s), 10, "the window shown by the second start")
        check(pelbar.poll() is None, "the first Pelbar ended")
        print("ok 3 - second start hands over and ends")

        # 4. A copy while Pelbar is the active window starts nothing.
        window = visible_pelbar(s)[0]
        s.activate(window)
        wait_for(s, lambda: s.active_window() == window, 5, "Pelbar active")
        time.sleep(0.3)
        other = s.copy("H2SO4")
        time.sleep(1.5)
        check("text/html" not in s.clipboard("TARGETS"), "a copy inside Pelbar was processed")
        check(other.poll() is None, "the copying program lost the clipboard")
        check(s.clipboard("UTF8_STRING") == "H2SO4", "the copied text changed")
        print("ok 4 - copy while Pelbar is active starts nothing")
        return 0
    except (Failure, RuntimeError, subprocess.TimeoutExpired) as e:
        print("FAIL: %s" % e)
        s.stop_all()
        print(s.logs())
        return 1
    finally:
        s.close()


if __name__ == "__main__":
    sys.exit(main())
