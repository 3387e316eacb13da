"""What the README tells a user against what the build does: where zerafin-calc is, and that the
INI keys it lists for editing by hand are the keys Zerafin reads."""
import os
import re
import sys
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = None


def readme():
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        return f.read()


def hand_editing_table():
    """The rows of the table under "Editing it by hand": (section, keys)."""
    text = readme().split("**Editing it by hand.**", 1)[1]
    rows, section = [], None
    for line in text.splitlines():
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip("|").split("|")]
        if cells[0].startswith("section") or (cells[0] and set(cells[0]) <= set("-")):
            continue
        if cells[0]:
            section = cells[0].strip("`[]")
        rows.append((section, re.findall(r"`([A-Za-z0-9]+)`", cells[1])))
    return rows


class ReadmeTest(unittest.TestCase):
    def test_calculator_is_where_the_readme_says(self):
        self.assertIn("`build/tools/zerafin-calc`", readme())
        if os.path.basename(BUILD) == "build":
            self.assertTrue(os.access(os.path.join(BUILD, "tools", "zerafin-calc"), os.X_OK))

    def test_hand_edited_keys_are_read(self):
        with open(os.path.join(SOURCE, "calculator", "settings", "SettingsFile.cpp"),
                  encoding="utf-8") as f:
            code = f.read().lower()
        rows = hand_editing_table()
        self.assertGreaterEqual(len(rows), 8)
        for section, keys in rows:
            self.assertIn(section.lower(), code)
            for key in keys:
                self.assertIn('"%s"' % key.lower(), code, "%s in [%s]" % (key, section))

    def test_ini_is_needed_for_the_settings(self):
        self.assertRegex(readme(), r"reads Zerafin's settings\s+only when `--ini`")


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(argv=[sys.argv[0], "-v"])
