"""A private X session for tests: Xvfb on a free display, a window manager, helpers to drive
the real program with xdotool and to read the clipboard with xclip. Kills only what it started."""
import os
import shutil
import signal
import subprocess
import tempfile
import time


class X11Session:
    def __init__(self):
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="zerafin-x11-")
        self.runtime = os.path.join(self.home, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.display = None

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.processes.append(xvfb)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        wm = subprocess.Popen(["fluxbox"], env=self.env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.processes.append(wm)
        self.wait_for(lambda: self.run(["xdotool", "getactivewindow"], check=False).returncode
                      in (0, 1), 10)
        time.sleep(0.5)  # let the window manager take the screen
        return self

    def __exit__(self, *exc):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
                p.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(DISPLAY=self.display, HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"), LANG="C.UTF-8")
        env.update(extra)
        return env

    def start(self, argv, **kwargs):
        p = subprocess.Popen(argv, env=self.env(), stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, **kwargs)
        self.processes.append(p)
        return p

    def run(self, argv, check=True, timeout=20, input=None):
        return subprocess.run(argv, env=self.env(), capture_output=True, text=True,
                              timeout=timeout, check=check, input=input)

    def windows(self, name, visible=True):
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", name]
        out = self.run(args, check=False).stdout.split()
        return [w for w in out if w]

    def wait_for(self, condition, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition():
                return True
            time.sleep(0.1)
        return False

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "40"] + list(keys))

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "40", text])

    def own_clipboard(self, text):
        """Another program copies text: xclip holds the clipboard until it is killed."""
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], env=self.env(),
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.processes.append(owner)
        owner.stdin.write(text.encode("utf-8"))
        owner.stdin.close()
        self.wait_for(lambda: self.clipboard() == text, 5)
        return owner

    def clipboard(self, target="UTF8_STRING"):
        return self.run(["xclip", "-o", "-selection", "clipboard", "-t", target],
                        check=False).stdout
