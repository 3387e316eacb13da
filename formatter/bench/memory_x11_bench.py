"""Pelbar's memory in the real program under Xvfb: another program (xclip) copies a text of N MB,
Pelbar formats it and puts the result on the clipboard, and a paste elsewhere asks for the HTML and
then the RTF. Read from /proc: the resident memory of the idle program before the copy, its peak
(VmHWM) over the whole round, and what stays resident a few seconds after it; each also per byte
of the text as UTF-8. The HTML's size is given against the text's too. Last, the window is shown
and resized (a width change lays out a box's text again) and the resident memory read once more.
usage: memory_x11_bench.py PELBAR TRAYPROBE [MEGABYTES...]   (default: 1 5)"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "desktop", "testing"))
from x11_session import X11Session, missing_tools  # noqa: E402

WORDS = ["Fe2(SO4)3 in 0.5 M H2SO4,", "then CuSO4-5H2O (1.5 g).", "Fe`3+ and SO4`2- ions;",
         "yield 87 %, pH 7.4.", "硫酸铜 CuSO4 溶于水。"]


def sample(megabytes):
    """Lab-note lines of prose and formulas, about `megabytes` MB of UTF-8."""
    lines, size, i = [], 0, 0
    while size < megabytes * 1000 * 1000:
        line = "%d. %s %s" % (i, WORDS[i % len(WORDS)], WORDS[(i + 2) % len(WORDS)])
        lines.append(line)
        size += len(line.encode()) + 1
        i += 1
    return "\n".join(lines)


def memory(pid):
    """VmRSS and VmHWM of a process, in bytes."""
    values = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(value.split()[0]) * 1024
    return values["VmRSS"], values["VmHWM"]


def reset_peak(pid):
    with open("/proc/%d/clear_refs" % pid, "w") as f:
        f.write("5")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    pelbar, probe = sys.argv[1], sys.argv[2]
    sizes = [int(a) for a in sys.argv[3:]] or [1, 5]
    if missing_tools():
        print("not installed: " + " ".join(missing_tools()))
        return 1
    print("%6s %9s %9s %9s %7s %9s %9s %7s %9s" % ("text", "idle MB", "peak +MB", "held +MB",
                                                    "peak/x", "held/x", "html MB", "html/x",
                                                    "shown +MB"))
    for megabytes in sizes:
        with X11Session(prefix="pelbar-memory-") as s:
            if not s.wait_for_tray(probe):
                print("no tray")
                return 1
            app = s.start([pelbar], name="pelbar")
            window = s.wait_window("^Pelbar$")
            s.activate(window)
            s.key("alt+F4")  # to the tray: the copies below come from another program
            s.wait_for(lambda: not s.windows("^Pelbar$"), 10)
            time.sleep(1.0)
            text = sample(megabytes)
            nbytes = len(text.encode())
            idle, _ = memory(app.pid)
            reset_peak(app.pid)
            start = time.time()
            # Not read back meanwhile: xclip serves one large transfer at a time. It ends when
            # Pelbar's result takes the clipboard.
            other = s.copy_quietly(text)
            if not s.wait_for(lambda: other.poll() is not None, 600):
                print("no result after %d s" % (time.time() - start))
                return 1
            html = len(s.clipboard("text/html").encode())
            s.clipboard("text/rtf")
            time.sleep(5.0)  # the boxes lay out their texts meanwhile
            held, peak = memory(app.pid)
            s.run([pelbar], check=False)  # a second start shows the window
            window = s.wait_window("^Pelbar$")
            for size in (("900", "650"), ("700", "500")):
                s.run(["xdotool", "windowsize", window, *size])
                time.sleep(1.5)
            shown, peak = memory(app.pid)
            print("%4d MB %9.1f %9.1f %9.1f %7.1f %9.2f %9.1f %7.2f %9.1f" % (
                megabytes, idle / 1e6, (peak - idle) / 1e6, (held - idle) / 1e6,
                (peak - idle) / nbytes, (held - idle) / nbytes, html / 1e6, html / nbytes,
                (shown - idle) / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
