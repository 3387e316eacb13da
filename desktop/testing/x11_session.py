"""A private desktop session for tests that drive real programs: Xvfb on a display number the
server chooses (parallel runs never collide), fluxbox as window manager with an XEmbed tray,
xdotool to type and click, xclip as the other program on the clipboard, and optionally a private
D-Bus session bus with a fake notification service. Nothing of the developer's session is used:
without a private bus the programs get a bus address that leads nowhere (Qt would otherwise
start a bus of its own that outlives the test, or find a StatusNotifier tray).

    with X11Session() as s:
        app = s.start([program])
        s.wait_for(lambda: s.windows("Caption"), 15)

Every process started here ends with the session, also when the test itself is killed; only
those are ended. Logs of the started processes are kept until the session closes (logs()).
"""
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

NO_BUS = "unix:path=/nonexistent/x11-session-no-bus"
TOOLS = ("Xvfb", "fluxbox", "xdotool", "xclip")

FLUXBOX_INIT = """session.screen0.toolbar.tools: iconbar, systemtray
session.screen0.toolbar.placement: BottomCenter
session.screen0.toolbar.widthPercent: 100
session.screen0.focusNewWindows: true
session.screen0.rootCommand:
session.styleOverlay: ~/.fluxbox/overlay
"""
# Only the close key: any other binding of the window manager could swallow a test's keys.
FLUXBOX_KEYS = "Mod1 F4 :Close\n"


def missing_tools(*extra):
    """The tools a session needs that are not installed."""
    return [t for t in TOOLS + extra if shutil.which(t) is None]


def _die_with_parent():
    """In each child: end it when the test ends, even when the test itself is killed."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def _read_line(fd, seconds, what):
    data = b""
    deadline = time.time() + seconds
    while not data.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(0, deadline - time.time()))
        if not ready:
            raise RuntimeError("%s did not answer in time" % what)
        chunk = os.read(fd, 256)
        if not chunk:
            raise RuntimeError("%s ended early" % what)
        data += chunk
    return data.decode().strip()


class X11Session:
    def __init__(self, prefix="x11-session-", bus=False, size="1280x800x24"):
        self.tmp = tempfile.mkdtemp(prefix=prefix)
        self.home = os.path.join(self.tmp, "home")
        self.runtime = os.path.join(self.tmp, "runtime")
        self.size = size
        self.want_bus = bus
        self.display = None
        self.bus_address = None
        self._processes = []  # (name, Popen), ended newest first
        os.makedirs(os.path.join(self.home, ".fluxbox"))
        os.makedirs(self.runtime, mode=0o700)
        for name, text in (("init", FLUXBOX_INIT), ("keys", FLUXBOX_KEYS),
                           ("overlay", "background: none\n")):
            with open(os.path.join(self.home, ".fluxbox", name), "w") as f:
                f.write(text)

    def __enter__(self):
        try:
            self.open()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    # -- life of the session ------------------------------------------------------------------

    def open(self):
        read_fd, write_fd = os.pipe()
        self._popen("xvfb", ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.size,
                             "-nolisten", "tcp"], env=dict(os.environ), pass_fds=(write_fd,))
        os.close(write_fd)
        try:
            self.display = ":" + _read_line(read_fd, 15, "Xvfb")
        finally:
            os.close(read_fd)
        if self.want_bus:
            config = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session-bus.conf")
            bus = self._popen("dbus", ["dbus-daemon", "--config-file=" + config, "--nofork",
                                       "--nopidfile", "--print-address=1"],
                              env=dict(os.environ), stdout=subprocess.PIPE)
            self.bus_address = _read_line(bus.stdout.fileno(), 10, "dbus-daemon")
        self._popen("fluxbox", ["fluxbox"])
        # The window manager is there once it answers for the active window.
        self.wait_for(lambda: self.run(["xdotool", "getactivewindow"], check=False).returncode
                      in (0, 1), 10)
        time.sleep(0.5)  # let it take the screen

    def close(self):
        self.stop_all()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def env(self, **extra):
        """The environment of a program in this session."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "XDG_SESSION_TYPE",
                            "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP")}
        env.update(DISPLAY=self.display or "", HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   DBUS_SESSION_BUS_ADDRESS=self.bus_address or NO_BUS,
                   QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
        env.update(extra)
        return env

    def _popen(self, name, argv, env=None, **kw):
        log = open(os.path.join(self.tmp, name + ".log"), "ab")
        kw.setdefault("stdout", log)
        kw.setdefault("stderr", log)
        kw.setdefault("stdin", subprocess.DEVNULL)
        p = subprocess.Popen(argv, env=env if env is not None else self.env(),
                             preexec_fn=_die_with_parent, **kw)
        log.close()
        self._processes.append((name, p))
        return p

    def start(self, argv, name=None, env=None, **kw):
        """Starts a program in the session; its output goes to the log NAME.log."""
        return self._popen(name or os.path.basename(argv[0]), argv, env=env, **kw)

    def stop(self, process, seconds=5):
        """Ends one started process: SIGTERM, then SIGKILL."""
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(seconds)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(seconds)

    def stop_all(self):
        for _, p in reversed(self._processes):
            self.stop(p)
            for stream in (p.stdin, p.stdout, p.stderr):
                if stream:
                    stream.close()
        self._processes.clear()

    def logs(self):
        """The last lines of every log, for a failure message."""
        out = []
        for name in sorted(os.listdir(self.tmp)):
            if name.endswith(".log"):
                with open(os.path.join(self.tmp, name), errors="replace") as f:
                    text = f.read().strip()
                if text:
                    out.append("--- %s ---\n%s" % (name, text[-3000:]))
        return "\n".join(out)

    # -- driving programs ---------------------------------------------------------------------

    def run(self, argv, check=True, timeout=20, input=None, env=None):
        return subprocess.run(argv, env=env if env is not None else self.env(),
                              capture_output=True, text=True, errors="replace", timeout=timeout,
                              check=check, input=input,
                              stdin=None if input is not None else subprocess.DEVNULL)

    @staticmethod
    def wait_for(condition, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition():
                return True
            time.sleep(0.1)
        return False

    def windows(self, name, visible=True):
        """Ids of the windows whose name matches the regular expression `name`."""
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", name]
        return [w for w in self.run(args, check=False).stdout.split() if w]

    def wait_window(self, name, seconds=15, visible=True):
        """The first window whose name matches `name`, once one shows; None after `seconds`.
        Looked up and returned in one step: a window manager may unmap a window for a moment
        while it maps or restacks it, so a second lookup can come back empty."""
        found = []

        def look():
            found[:] = self.windows(name, visible)
            return bool(found)

        return found[0] if self.wait_for(look, seconds) else None

    def active_window(self):
        return self.run(["xdotool", "getactivewindow"], check=False).stdout.strip()

    def activate(self, window):
        self.run(["xdotool", "windowactivate", "--sync", window], check=False)

    def key(self, *keys):
        self.run(["xdotool", "key", "--clearmodifiers", "--delay", "40"] + list(keys))

    def type(self, text):
        """ASCII only: put other text on the clipboard and paste it."""
        self.run(["xdotool", "type", "--delay", "40", text])

    def clipboard(self, target="UTF8_STRING"):
        """What the clipboard offers as `target` (empty when it offers nothing such)."""
        return self.run(["xclip", "-o", "-selection", "clipboard", "-t", target],
                        check=False).stdout

    def copy(self, text, target="UTF8_STRING"):
        """Another program copies `text`; it owns the clipboard until someone else takes it."""
        p = self.copy_quietly(text, target)
        # It took the clipboard once the text is there, or once it has lost it again (xclip
        # ends then): a program watching the clipboard may already have replaced it.
        if not self.wait_for(lambda: text in self.clipboard(target) or p.poll() is not None, 5):
            raise RuntimeError("xclip did not take the clipboard")
        return p

    def copy_quietly(self, text, target="UTF8_STRING"):
        """Another program copies `text`, without reading it back: xclip serves one large
        (incremental) transfer at a time, and a second reader meanwhile stalls both."""
        p = self.start(["xclip", "-selection", "clipboard", "-quiet", "-t", target], name="xclip",
                       stdin=subprocess.PIPE)
        p.stdin.write(text.encode())
        p.stdin.close()
        return p

    def wait_for_tray(self, probe, seconds=15):
        """True once Qt programs find a tray (probe: the desktop_trayprobe program)."""
        return self.run([probe, str(seconds)], timeout=seconds + 15, check=False).returncode == 0

    def screenshot(self, path):
        self.run(["import", "-window", "root", path], timeout=30)

    # -- notifications ------------------------------------------------------------------------

    def start_notifications(self, capabilities=("actions", "body")):
        """The fake notification service on the session's private bus (bus=True)."""
        from fake_notifications import FakeNotificationsProcess
        if not self.bus_address:
            raise RuntimeError("the session has no bus: X11Session(bus=True)")
        return FakeNotificationsProcess.start(self, capabilities)
