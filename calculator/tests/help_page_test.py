"""The help page as a reader sees it: command names without the accelerator marks ("(&C)") that
only menus and buttons show as underlined letters."""
import html.parser
import re
import sys
import unittest

PAGE = None


class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []

    def handle_data(self, data):
        self.parts.append(data)


def page_text():
    parser = Text()
    with open(PAGE, encoding="utf-8") as page:
        parser.feed(page.read())
    return "".join(parser.parts)


class HelpPageTest(unittest.TestCase):
    def test_no_accelerator_marks(self):
        text = page_text()
        marks = re.findall(r"\S*\(&\w\)", text)
        self.assertEqual(marks, [], "accelerator marks in the help page: %s" % marks)
        self.assertNotIn("&", text)

    def test_commands_named_plainly(self):
        text = page_text()
        for name in ("“计算”", "“总在前面”", "“文件 → 退出”"):
            self.assertIn(name, text)


if __name__ == "__main__":
    PAGE = sys.argv.pop(1)
    unittest.main(argv=[sys.argv[0], "-v"])
