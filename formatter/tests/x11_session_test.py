#!/usr/bin/env python3
"""Pelbar in a real X session, the way a user meets it.

The test starts its own Xvfb (display number chosen by the server, so parallel runs never
collide), fluxbox as window manager and tray, and Pelbar; xclip plays the other program.
It checks, in order:
  0. with no program owning the clipboard (a fresh session), Ctrl+V and Shift+Insert in both boxes
     and "从剪贴板粘贴" paste nothing and Pelbar keeps running; typed text formats as usual;
  1. the close box hides the window to the tray and Pelbar keeps running;
  2. text copied in another program while Pelbar is in the tray comes back formatted:
     the clipboard then offers HTML with <sub> and RTF with \\sub (under all three RTF types);
  3. a second start hands over (shows the hidden window) and ends with exit code 0;
  4. a copy made while Pelbar is the active window starts nothing;
  5. a copy made in another program while a long automatic pass runs stays on the clipboard; the
     pass's result stays in the window, where "复制到剪贴板" still takes it.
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


def size(session, window):
    out = session.run(["xwininfo", "-id", window], check=False).stdout
    values = dict(line.strip().partition(":")[::2] for line in out.splitlines() if ":" in line)
    return int(values["Width"]), int(values["Height"])


def click(session, window, x, y):
    """Clicks at (x, y) in the window; negative values count from the right or bottom edge."""
    width, height = size(session, window)
    x = x if x >= 0 else width + x
    y = y if y >= 0 else height + y
    session.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"])
    time.sleep(0.2)


# Where the controls are: the two boxes share the width; the buttons sit on the bottom row,
# "从剪贴板粘贴" at the left edge, "格式化！" at the source box's right edge, "复制到剪贴板" at the
# window's right edge.
def click_source(session, window):
    width, height = size(session, window)
    click(session, window, width // 4, height // 2)


def click_target(session, window):
    width, height = size(session, window)
    click(session, window, 3 * width // 4, height // 2)


def click_paste(session, window):
    click(session, window, 20, -20)


def click_format(session, window):
    width, _ = size(session, window)
    click(session, window, width // 2 - 20, -20)


def click_copy(session, window):
    click(session, window, -20, -20)


def window_icon(session, window):
    """The window's icon as X holds it: Pelbar shows its busy icon while a pass runs."""
    return session.run(["xprop", "-id", window, "-notype", "_NET_WM_ICON"], check=False).stdout


def clipboard_owned(session):
    return bool(session.clipboard("TARGETS").strip())


def long_sample(lines):
    """Lab-note lines with formulas, as copied from a paper; ends without a line break."""
    words = ["Fe2(SO4)3 in 0.5 M H2SO4,", "then CuSO4-5H2O (1.5 g).", "Fe`3+ and SO4`2- ions;",
             "yield 87 %, pH 7.4."]
    return "\n".join("%d. %s %s" % (i, words[i % 4], words[(i + 1) % 4]) for i in range(lines))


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
        window = s.wait_window("^Pelbar$")
        check(window, "Pelbar's window did not show")
        time.sleep(1.0)  # let the tray icon dock

        # 0. Nothing on the clipboard: every way to paste does nothing, and Pelbar keeps running.
        check(not clipboard_owned(s), "the fresh session's clipboard has an owner")
        s.activate(window)
        for box, name in ((click_source, "source box"), (click_target, "result box")):
            for keys in ("ctrl+v", "shift+Insert"):
                box(s, window)
                s.key(keys)
                time.sleep(0.3)
                check(pelbar.poll() is None,
                      "Pelbar ended (status %s) on %s in the %s" % (pelbar.poll(), keys, name))
        click_paste(s, window)
        time.sleep(0.3)
        check(pelbar.poll() is None, "Pelbar ended (status %s) on 从剪贴板粘贴" % pelbar.poll())
        # The source still holds only what is typed into it.
        click_source(s, window)
        s.type("H2O")
        click_format(s, window)
        click_copy(s, window)
        wait_for(s, lambda: "text/html" in s.clipboard("TARGETS"), 10, "the typed text copied")
        check(bare_html(s.clipboard("text/html")) == "<p>H<sub>2</sub>O</p>",
              "unexpected HTML after the empty pastes: " + s.clipboard("text/html"))
        check(s.clipboard("UTF8_STRING") == "H2O", "the source held more than the typed text")
        print("ok 0 - pasting from an empty clipboard does nothing")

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

        # 5. Another program copies while a long automatic pass runs: its copy stays on the
        # clipboard, and the pass's result stays in the window for "复制到剪贴板".
        idle_icon = window_icon(s, window)
        check(idle_icon.strip(), "no window icon")
        s.key("alt+F4")
        wait_for(s, lambda: not visible_pelbar(s), 10, "window hidden to the tray")
        newer_text = "NaCl, copied meanwhile"
        for lines in (40000, 160000):
            long_text = long_sample(lines)
            # Not read back while Pelbar reads it: xclip serves one large transfer at a time.
            s.copy_quietly(long_text)
            wait_for(s, lambda: window_icon(s, window) != idle_icon, 30, "the long pass starting")
            newer = s.copy(newer_text)
            wait_for(s, lambda: window_icon(s, window) == idle_icon, 120, "the long pass ending")
            time.sleep(1.5)
            check(pelbar.poll() is None, "Pelbar ended during the long pass")
            if newer.poll() is None:
                break  # the newer copy came during the pass and kept the clipboard
            now = s.clipboard("UTF8_STRING")
            check(now != long_text.replace("`", ""),
                  "the pass's result replaced the newer copy made during the pass")
            # The pass was over before the newer copy came (a fast machine), so Pelbar formatted
            # that copy as usual: again with a longer text.
            check(now == newer_text, "unexpected clipboard after the pass: " + now[:100])
        else:
            raise Failure("every pass ended before the newer copy came")
        check(s.clipboard("UTF8_STRING") == newer_text, "the newer copy was replaced")
        check("text/html" not in s.clipboard("TARGETS"), "the newer copy was formatted")
        second = s.start([args.pelbar], name="pelbar-third")
        check(second.wait(10) == 0, "the hand-over failed")
        window = s.wait_window("^Pelbar$")
        check(window, "the window did not come back")
        s.activate(window)
        click_copy(s, window)
        wait_for(s, lambda: newer.poll() is not None, 10, "复制到剪贴板 taking the clipboard")
        check(s.clipboard("UTF8_STRING") == long_text.replace("`", ""), "the result in the window "
              "is not the long text's")
        html = bare_html(s.clipboard("text/html"))
        check("(SO<sub>4</sub>)<sub>3</sub>" in html and "Fe<sup>3+</sup>" in html,
              "the copied result is not formatted: " + html[:300])
        check(pelbar.poll() is None, "Pelbar ended")
        print("ok 5 - a copy made during a long pass stays; the result stays in the window")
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
