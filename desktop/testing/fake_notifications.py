#!/usr/bin/env python3
"""A fake desktop notification service (org.freedesktop.Notifications) for tests.

Run as a program on a private bus, it owns the service name and reports on standard output, one
JSON object per line:
    {"event": "ready"}                                  the name is owned
    {"event": "notify", "id": N, "app_name": ..., "replaces_id": ..., "app_icon": ...,
     "summary": ..., "body": ..., "actions": [...], "hints": {...}, "expire_timeout": ...}
    {"event": "done", "do": ...}                        a command below was carried out
It takes commands on standard input, one JSON object per line:
    {"do": "invoke", "id": N, "action": "default"}      the user clicks notification N
    {"do": "forge", "id": N, "action": "default"}       another program on the bus sends the same
                                                        ActionInvoked signal under its own name
    {"do": "close", "id": N, "reason": 2}               NotificationClosed
    {"do": "release"}                                   gives up the name: the service is gone
    {"do": "quit"}
usage: fake_notifications.py --address BUS [--capabilities actions,body,body-markup]

FakeNotificationsProcess starts it (with a python3 that has python3-dbus and python3-gi) and
talks to it; it needs only the standard library.
"""
import json
import os
import shutil
import subprocess
import sys
import time

SERVICE = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


def interpreter():
    """A python3 that can run the service, or None."""
    candidates = [sys.executable, shutil.which("python3"), "/usr/bin/python3"]
    for python in candidates:
        if python and os.path.exists(python) and subprocess.run(
                [python, "-c", "import dbus, dbus.service, gi.repository.GLib"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return python
    return None


class FakeNotificationsProcess:
    """The service as a child process of the test, driven over its standard streams."""

    def __init__(self, process):
        self.process = process
        self.events = []
        self._buffer = b""

    @classmethod
    def start(cls, session, capabilities=("actions", "body")):
        python = interpreter()
        if python is None:
            raise RuntimeError("no python3 with python3-dbus and python3-gi")
        p = session.start([python, os.path.abspath(__file__), "--address", session.bus_address,
                           "--capabilities", ",".join(capabilities)], name="notifications",
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        fake = cls(p)
        fake.wait_event(lambda e: e["event"] == "ready", 10)
        return fake

    def _read(self, seconds):
        """Reads what arrives within `seconds`; False when nothing did."""
        import select
        fd = self.process.stdout.fileno()
        ready, _, _ = select.select([fd], [], [], max(0, seconds))
        if not ready:
            return False
        chunk = os.read(fd, 65536)
        if not chunk:
            raise RuntimeError("the notification service ended")
        self._buffer += chunk
        *lines, self._buffer = self._buffer.split(b"\n")
        self.events.extend(json.loads(line) for line in lines if line.strip())
        return True

    def wait_event(self, predicate, seconds):
        """The first event so far or to come that fulfils predicate."""
        deadline = time.time() + seconds
        seen = 0
        while True:
            for event in self.events[seen:]:
                if predicate(event):
                    return event
            seen = len(self.events)
            left = deadline - time.time()
            if left <= 0 or not self._read(left):
                raise RuntimeError("no such notification event in %s s" % seconds)

    def notifications(self):
        while self._read(0):
            pass
        return [e for e in self.events if e["event"] == "notify"]

    def command(self, **command):
        self.process.stdin.write((json.dumps(command) + "\n").encode())
        self.process.stdin.flush()
        self.wait_event(lambda e: e == {"event": "done", "do": command["do"]}, 10)


def serve(address, capabilities):
    import dbus
    import dbus.service
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    loop = GLib.MainLoop()

    def report(**event):
        sys.stdout.write(json.dumps(event, ensure_ascii=False) + "\n")
        sys.stdout.flush()

    def plain(value):
        """D-Bus values as JSON."""
        if isinstance(value, (dbus.Array, list)):
            return [plain(v) for v in value]
        if isinstance(value, (dbus.Dictionary, dict)):
            return {str(k): plain(v) for k, v in value.items()}
        if isinstance(value, (dbus.Boolean, bool)):
            return bool(value)
        if isinstance(value, (int, dbus.Byte)):
            return int(value)
        return str(value)

    class Service(dbus.service.Object):
        def __init__(self):
            self.name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)
            super().__init__(self.name, PATH)
            self.next_id = 1

        @dbus.service.method(SERVICE, in_signature="", out_signature="as")
        def GetCapabilities(self):
            return capabilities

        @dbus.service.method(SERVICE, in_signature="", out_signature="ssss")
        def GetServerInformation(self):
            return ("fake", "test", "1", "1.2")

        @dbus.service.method(SERVICE, in_signature="susssasa{sv}i", out_signature="u")
        def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints,
                   expire_timeout):
            if replaces_id:
                nid = int(replaces_id)
            else:
                nid = self.next_id
                self.next_id += 1
            report(event="notify", id=nid, app_name=str(app_name),
                   replaces_id=int(replaces_id), app_icon=str(app_icon), summary=str(summary),
                   body=str(body), actions=plain(actions), hints=plain(hints),
                   expire_timeout=int(expire_timeout))
            return dbus.UInt32(nid)

        @dbus.service.method(SERVICE, in_signature="u", out_signature="")
        def CloseNotification(self, nid):
            self.NotificationClosed(nid, 3)

        @dbus.service.signal(SERVICE, signature="us")
        def ActionInvoked(self, nid, action):
            pass

        @dbus.service.signal(SERVICE, signature="uu")
        def NotificationClosed(self, nid, reason):
            pass

    service = Service()
    forger = dbus.bus.BusConnection(address)  # another program on the same bus

    def forge(nid, action):
        message = dbus.lowlevel.SignalMessage(PATH, SERVICE, "ActionInvoked")
        message.append(dbus.UInt32(nid), action, signature="us")
        forger.send_message(message)
        forger.flush()

    def on_command(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        command = json.loads(line)
        what = command["do"]
        if what == "invoke":
            service.ActionInvoked(dbus.UInt32(command["id"]), command.get("action", "default"))
        elif what == "forge":
            forge(command["id"], command.get("action", "default"))
        elif what == "close":
            service.NotificationClosed(dbus.UInt32(command["id"]),
                                       dbus.UInt32(command.get("reason", 2)))
        elif what == "release":
            service.remove_from_connection()
            bus.release_name(SERVICE)
        elif what == "quit":
            loop.quit()
        bus.flush()
        report(event="done", do=what)
        return what != "quit"

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, on_command)
    report(event="ready")
    loop.run()


def main(argv):
    import argparse
    ap = argparse.ArgumentParser()
    ap.add_argument("--address", required=True)
    ap.add_argument("--capabilities", default="actions,body")
    args = ap.parse_args(argv[1:])
    serve(args.address, [c for c in args.capabilities.split(",") if c])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
