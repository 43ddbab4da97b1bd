#!/usr/bin/env python3
"""The zip for game hosts holds the page's five files, byte for byte as the
page's folder has them, at its root (a host opens index.html there), and
nothing else.

Usage: zip_test.py WWW_DIR ZIP_FILE [unittest args]
"""

import os
import sys
import unittest
import zipfile

WWW = None
ZIP = None
PAGE_FILES = {"index.html", "orvandelle.js", "orvandelle.wasm", "orvandelle.data", "favicon.png"}


class ZipTest(unittest.TestCase):
    def test_the_page_files_alone_at_the_root(self):
        with zipfile.ZipFile(ZIP) as packed:
            self.assertIsNone(packed.testzip())
            self.assertEqual(set(packed.namelist()), PAGE_FILES)
            for name in PAGE_FILES:
                with self.subTest(name=name), open(os.path.join(WWW, name), "rb") as f:
                    self.assertEqual(packed.read(name), f.read())


if __name__ == "__main__":
    WWW, ZIP = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
