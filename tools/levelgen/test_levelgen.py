"""The description reader skips comments by the engine reader's rule and
refuses what that reader refuses. Run: python3 tools/levelgen/test_levelgen.py
FIXTURE_DIR (CTest passes tests/platform/data/fixtures)."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelgen  # noqa: E402

FIXTURES = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tests", "platform", "data", "fixtures")


def read_text(text):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        f.write(text)
    try:
        return levelgen.read_descriptions(f.name)
    finally:
        os.unlink(f.name)


class CommentRule(unittest.TestCase):
    def test_the_shared_fixture_reads_as_the_engine_reads_it(self):
        with open(os.path.join(FIXTURES, "comments.expected.json"), encoding="utf-8") as f:
            expected = json.load(f)
        self.assertEqual(levelgen.read_descriptions(os.path.join(FIXTURES, "comments.json")),
                         expected)

    def test_what_the_engine_refuses_is_refused(self):
        for text, fault in [
            ('{"a": 1 /* never closed', "never closed"),
            ('{"a": 1, "a": 2}', "given twice"),
            ('{"a": 1,}', "Expecting property name"),
            ('{"a": / 1}', "Expecting value"),
        ]:
            with self.subTest(text=text):
                with self.assertRaisesRegex(levelgen.DescriptionError, fault):
                    read_text(text)

    def test_a_block_comment_still_parts_two_tokens(self):
        with self.assertRaises(levelgen.DescriptionError):
            read_text('{"a": 1/**/2}')
        self.assertEqual(read_text('{"a":/**/-1}'), {"a": -1})


if __name__ == "__main__":
    unittest.main()
