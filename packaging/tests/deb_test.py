"""The Debian package as a user gets it: built once with cpack, unpacked with dpkg-deb -x into a
temporary root, then checked: its dependencies, every launcher's program and icon, the desktop
and AppStream validators, the manual page against zerafin-calc --help, and the unpacked programs
themselves (the installed layout: manual and settings found in their installed places, the
windows' WM_CLASS equal to the launchers' StartupWMClass)."""
import configparser
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from x11_session import X11Session, missing_tools

BUILD = None
TOOLS = ("cpack", "dpkg-deb", "dpkg-shlibdeps", "desktop-file-validate", "appstreamcli", "man")
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def launchers(root):
    """{file name: its [Desktop Entry] group} of the unpacked launchers."""
    found = {}
    for path in sorted(glob.glob(os.path.join(root, "usr/share/applications/*.desktop"))):
        parser = configparser.RawConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        parser.read(path, encoding="utf-8")
        found[os.path.basename(path)] = dict(parser["Desktop Entry"])
    return found


def wm_class(session, window):
    out = session.run(["xprop", "-id", window, "WM_CLASS"], check=False).stdout
    return re.findall(r'"([^"]*)"', out)

PACKAGE = {}


def setUpModule():
    """Builds the package once for every test of this file, and unpacks it."""
    if missing_tools(*TOOLS):
        return
    tmp = tempfile.mkdtemp(prefix="zerafin-deb-")
    PACKAGE["tmp"] = tmp
    out = os.path.join(tmp, "out")
    built = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                            "-B", out], cwd=BUILD, capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise AssertionError("cpack failed:\n" + built.stdout + built.stderr)
    debs = glob.glob(os.path.join(out, "*.deb"))
    assert len(debs) == 1, debs
    PACKAGE["deb"] = debs[0]
    PACKAGE["root"] = os.path.join(tmp, "root")
    subprocess.run(["dpkg-deb", "-x", debs[0], PACKAGE["root"]], check=True)


def tearDownModule():
    if "tmp" in PACKAGE:
        shutil.rmtree(PACKAGE["tmp"], ignore_errors=True)


@unittest.skipIf(missing_tools(*TOOLS), "missing: %s" % " ".join(missing_tools(*TOOLS)))
class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = PACKAGE["deb"]
        cls.root = PACKAGE["root"]
        cls.info = subprocess.run(["dpkg-deb", "-f", cls.deb], check=True, capture_output=True,
                                  text=True).stdout

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_control_fields(self):
        fields = dict(re.findall(r"^(\S+): (.*)$", self.info, re.M))
        self.assertEqual(fields["Package"], "zerafin")
        self.assertEqual(fields["Version"], "6.5.0")
        depends = [d.strip().split(" ")[0] for d in fields["Depends"].split(",")]
        # From the programs' shared libraries (shlibdeps), and what Qt loads at run time.
        for package in ("libc6", "libstdc++6", "libqt6core6", "libqt6widgets6", "libqt6help6",
                        "libqt6charts6", "libqt6sql6-sqlite", "qt6-qpa-plugins"):
            self.assertIn(package, depends)

    def test_every_launcher_has_its_program_and_icon(self):
        found = launchers(self.root)
        self.assertEqual(sorted(found), ["pelbar.desktop", "zerafin.desktop"])
        for name, entry in found.items():
            with self.subTest(launcher=name):
                program = entry["Exec"].split()[0]
                self.assertTrue(os.access(self.path("usr/bin/" + program), os.X_OK), program)
                icon = entry["Icon"]
                self.assertTrue(os.path.isfile(
                    self.path("usr/share/icons/hicolor/scalable/apps/%s.svg" % icon)))
                for size in ICON_SIZES:
                    png = self.path("usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, icon))
                    self.assertTrue(os.path.isfile(png), png)
                    with open(png, "rb") as f:
                        header = f.read(24)
                    self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                    self.assertEqual(int.from_bytes(header[16:20], "big"), size, png)
                self.assertIn("Chemistry", entry["Categories"].split(";"))
                self.assertIn("Name[zh_CN]" if "Name[zh_CN]" in entry else "GenericName[zh_CN]",
                              entry)
                self.assertTrue(entry["StartupWMClass"])

    def test_zerafin_launcher_opens_text_files_without_claiming_them(self):
        entry = launchers(self.root)["zerafin.desktop"]
        self.assertEqual(entry["Exec"], "Zerafin %f")
        self.assertEqual(entry["MimeType"], "text/plain;")
        self.assertEqual(glob.glob(self.path("usr/share/applications/*.list")), [])
        self.assertNotIn("InitialPreference", entry)

    def test_validators_pass(self):
        for desktop in glob.glob(self.path("usr/share/applications/*.desktop")):
            checked = subprocess.run(["desktop-file-validate", desktop], capture_output=True,
                                     text=True)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            self.assertNotIn("error:", checked.stdout)
        metainfo = sorted(glob.glob(self.path("usr/share/metainfo/*.metainfo.xml")))
        self.assertEqual(len(metainfo), 2)
        for path in metainfo:
            checked = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", path],
                                     capture_output=True, text=True)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            with open(path, encoding="utf-8") as f:
                xml = f.read()
            # Named after its id, as software centres look it up.
            component = re.search(r"<id>([^<]+)</id>", xml).group(1)
            self.assertEqual(os.path.basename(path), component + ".metainfo.xml")
            # Its launcher is in the package, and its releases come from the change log.
            launchable = re.search(r'<launchable type="desktop-id">([^<]+)<', xml).group(1)
            self.assertTrue(os.path.isfile(self.path("usr/share/applications/" + launchable)))
            self.assertIn('<release version="6.5.0"', xml)
            for shot in re.findall(r"<image>[^<]*/([^/<]+)</image>", xml):
                self.assertTrue(os.path.isfile(os.path.join(SOURCE, "docs", shot)), shot)

    def test_manual_page_names_every_option_of_the_help(self):
        pages = glob.glob(self.path("usr/share/man/man1/zerafin-calc.1*"))
        self.assertEqual(len(pages), 1)
        shown = subprocess.run(["man", "-l", pages[0]], capture_output=True, text=True,
                               env=dict(os.environ, MANWIDTH="100", MAN_KEEP_FORMATTING="0"))
        self.assertEqual(shown.returncode, 0, shown.stderr)
        text = re.sub(r".\x08", "", shown.stdout)
        helped = subprocess.run([self.path("usr/bin/zerafin-calc"), "--help"], capture_output=True,
                                text=True)
        self.assertEqual(helped.returncode, 0)
        options = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", helped.stdout))
        self.assertGreater(len(options), 10)
        for option in sorted(options):
            self.assertIn(option, text, "the manual page lacks " + option)

    def test_installed_files(self):
        for relative in ("usr/share/zerafin/Zerafin.qch", "usr/share/zerafin/CommonAbbreviations.txt",
                         "usr/share/doc/zerafin/ChangeLog.txt"):
            self.assertTrue(os.path.isfile(self.path(relative)), relative)
        calc = subprocess.run([self.path("usr/bin/zerafin-calc"), "CuSO4-5H2O"],
                              capture_output=True, text=True)
        self.assertEqual(calc.stdout, "CuSO4-5H2O\t249.6850\tH10SCuO9\n")


@unittest.skipIf(missing_tools(*TOOLS, "xprop"),
                 "missing: %s" % " ".join(missing_tools(*TOOLS, "xprop")))
class UnpackedProgramsTest(unittest.TestCase):
    """The unpacked programs started as their launchers start them, in a session of their own."""

    @classmethod
    def setUpClass(cls):
        cls.root = PACKAGE["root"]

    def setUp(self):
        self.session = X11Session(prefix="zerafin-deb-x11-").__enter__()

    def tearDown(self):
        self.session.__exit__(None, None, None)

    def start(self, entry, caption):
        argv = [os.path.join(self.root, "usr/bin", entry["Exec"].split()[0])]
        process = self.session.start(argv)
        window = self.session.wait_window(caption, 20)
        self.assertIsNotNone(window, "%s showed no window" % argv[0])
        return process, window

    def test_windows_belong_to_their_launchers(self):
        found = launchers(self.root)
        for name, caption in (("zerafin.desktop", "^Zerafin 6\\.5\\.0$"), ("pelbar.desktop", "^Pelbar")):
            with self.subTest(launcher=name):
                entry = found[name]
                process, window = self.start(entry, caption)
                self.assertEqual(wm_class(self.session, window)[-1:], [entry["StartupWMClass"]])
                self.session.stop(process)

    def test_installed_zerafin_finds_its_manual_and_keeps_settings_per_user(self):
        entry = launchers(self.root)["zerafin.desktop"]
        process, window = self.start(entry, "^Zerafin 6\\.5\\.0$")
        self.session.activate(window)
        time.sleep(0.3)
        self.session.key("F1")
        help_window = self.session.wait_window("^Zerafin帮助$", 20)
        self.assertIsNotNone(help_window, "F1 showed no help window:\n" + self.session.logs())
        self.assertEqual(wm_class(self.session, help_window)[-1:], ["Zerafin"])
        # F1 again, from the main window: the same help window comes forward, no second one.
        self.session.activate(window)
        time.sleep(0.3)
        self.session.key("F1")
        self.assertTrue(self.session.wait_for(
            lambda: self.session.active_window() == help_window, 10), "the help window was not raised")
        self.assertEqual(self.session.windows("^Zerafin帮助$"), [help_window])
        # Ended as the desktop ends it; the settings go to the user's folder, never beside the
        # installed program, even when that folder is writable (root).
        self.session.stop(process)
        self.assertTrue(os.path.isfile(os.path.join(self.session.home, ".config/Zerafin/Zerafin.INI")))
        self.assertFalse(os.path.exists(os.path.join(self.root, "usr/bin/Zerafin.INI")))


class MakeInstallTest(unittest.TestCase):
    """make install with PREFIX and DESTDIR: everything under DESTDIR/PREFIX, nothing elsewhere."""

    def test_prefix_and_destdir_are_honoured(self):
        with tempfile.TemporaryDirectory(prefix="zerafin-install-") as destdir:
            done = subprocess.run(["make", "-s", "-C", SOURCE, "install", "BUILD=" + BUILD,
                                   "PREFIX=/opt/zf", "DESTDIR=" + destdir],
                                  capture_output=True, text=True, timeout=600,
                                  stdin=subprocess.DEVNULL)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            prefix = os.path.join(destdir, "opt/zf")
            for relative in ("bin/Zerafin", "bin/Pelbar", "bin/zerafin-calc",
                             "share/zerafin/Zerafin.qch", "share/doc/zerafin/ChangeLog.txt",
                             "share/applications/zerafin.desktop",
                             "share/icons/hicolor/48x48/apps/pelbar.png",
                             "share/man/man1/zerafin-calc.1"):
                self.assertTrue(os.path.isfile(os.path.join(prefix, relative)), relative)
            with open(os.path.join(BUILD, "install_manifest.txt")) as manifest:
                installed = manifest.read().split()
            self.assertTrue(installed)
            for path in installed:  # named without DESTDIR
                self.assertTrue(path.startswith("/opt/zf/"), path)
                self.assertTrue(os.path.exists(destdir + path), path)
            calc = subprocess.run([os.path.join(prefix, "bin/zerafin-calc"), "H2O"],
                                  capture_output=True, text=True)
            self.assertEqual(calc.stdout, "H2O\t18.0153\tH2O\n")


SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(argv=[sys.argv[0], "-v"])
