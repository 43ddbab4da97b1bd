#!/usr/bin/env python3
"""tools/trace-diff.py on tiny traces written here in the trace tool's
spelling: equal traces, a key that differs at one update, a record that
differs, one trace shorter, gzip input, and the errors.

    trace_diff_test.py TRACE-DIFF.PY [unittest arguments]"""

import copy
import gzip
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

BASE = [
    {"t": 1, "st": 1, "sc": 0, "hi": 0, "lv": 1, "gz": 0, "vol": 96, "bl": 0, "cues": [], "recs": []},
    {"t": 2, "st": 3, "sc": 0, "hi": 0, "lv": 1, "gz": 0, "vol": 96, "bl": 1, "cues": ["e9"],
     "recs": [[128, 88, 64, 64, 0, 448, 255, 5.5, 0, 0], [8, -32, 160, 32, 0, 256, 255, 1, 0, 0]]},
    {"t": 3, "st": 3, "sc": 100, "hi": 0, "lv": 1, "gz": 1, "vol": 96, "bl": 1, "cues": ["e13"],
     "recs": [[128, 88, 64, 64, 0, 448, 255, 5.5, 0, 0], [8, -31, 160, 32, 0, 256, 255, 1, 0, 0]]},
]


def spelled(updates):
    return "".join(json.dumps(u, separators=(",", ":")) + "\n" for u in updates)


class TraceDiffTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, name, text, compressed=False):
        path = os.path.join(self.folder.name, name)
        if compressed:
            with gzip.open(path, "wt", encoding="utf-8") as out:
                out.write(text)
        else:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        return path

    def run_diff(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True, timeout=60)

    def changed(self, update, **values):
        updates = copy.deepcopy(BASE)
        updates[update - 1].update(values)
        return updates

    def test_equal_traces_plain_or_gzip(self):
        a = self.write("a.trace", spelled(BASE))
        for name, compressed in (("b.trace", False), ("b.trace.gz", True), ("no-suffix", True)):
            with self.subTest(second=name):
                b = self.write(name, spelled(BASE), compressed)
                result = self.run_diff(a, b)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(result.stdout, "same: 3 updates\n")
                self.assertEqual(result.stderr, "")

    def test_first_differing_update_and_its_keys(self):
        a = self.write("a.trace", spelled(BASE))
        # Update 2 differs in two keys and update 3 in another: only update 2
        # is reported, with just its two keys, whether plain or compressed.
        differing = self.changed(2, sc=1000, cues=["e9", "e11"])
        differing[2]["lv"] = 2
        for compressed in (False, True):
            with self.subTest(compressed=compressed):
                b = self.write("b.trace.gz" if compressed else "b.trace", spelled(differing), compressed)
                result = self.run_diff(a, b)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout,
                                 "first difference: update 2 (line 2)\n"
                                 "  sc: 0 | 1000\n"
                                 '  cues: ["e9"] | ["e9","e11"]\n')

    def test_record_that_differs(self):
        a = self.write("a.trace", spelled(BASE))
        cases = (
            # (what changed, records of update 3 in B, expected line)
            ("a moved record", [[128, 88, 64, 64, 0, 448, 255, 5.5, 0, 0], [8, -30, 160, 32, 0, 256, 255, 1, 0, 0]],
             "  recs: 2 | 2 records; record 1: [8,-31,160,32,0,256,255,1,0,0] | [8,-30,160,32,0,256,255,1,0,0]"),
            ("a record fewer", [[128, 88, 64, 64, 0, 448, 255, 5.5, 0, 0]],
             "  recs: 2 | 1 records; record 1: [8,-31,160,32,0,256,255,1,0,0] | none"),
        )
        for what, recs, expected in cases:
            with self.subTest(what):
                b = self.write("b.trace", spelled(self.changed(3, recs=recs)))
                result = self.run_diff(a, b)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout.splitlines(), ["first difference: update 3 (line 3)", expected])

    def test_one_trace_shorter(self):
        whole = self.write("whole.trace", spelled(BASE))
        short = self.write("short.trace.gz", spelled(BASE[:2]), compressed=True)
        for first, second in ((whole, short), (short, whole)):
            with self.subTest(first=os.path.basename(first)):
                result = self.run_diff(first, second)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout,
                                 f"{short} ends after line 2; the other goes on with update 3 (line 3)\n")

    def test_same_values_written_differently(self):
        a = self.write("a.trace", spelled(BASE))
        lines = spelled(BASE).splitlines()
        lines[1] = lines[1].replace('"sc":0', '"sc": 0')
        b = self.write("b.trace", "\n".join(lines) + "\n")
        result = self.run_diff(a, b)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("first difference: update 2 (line 2)\n  the same values, written differently:", result.stdout)

    def test_usage_and_read_errors(self):
        good = self.write("good.trace", spelled(BASE))
        broken = self.write("broken.trace", spelled(BASE[:1]) + '{"t":2,"sc":\n')
        not_gzip = self.write("not-gzip.trace.gz", "\x1f\x8b this is no gzip stream\n")
        cases = (
            ("no arguments", [], "usage: "),
            ("one argument", [good], "usage: "),
            ("an unknown option", ["--no-such-option", good, good], "usage: "),
            ("a missing file", [good, os.path.join(self.folder.name, "missing.trace")], "missing.trace"),
            ("a line that is no JSON", [good, broken], "broken.trace:2: not a JSON object"),
            ("a broken gzip stream", [good, not_gzip], "not-gzip.trace.gz"),
        )
        for what, args, message in cases:
            with self.subTest(what):
                result = self.run_diff(*args)
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertIn(message, result.stderr)

    def test_help(self):
        result = self.run_diff("--help")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith("usage: trace-diff.py"), result.stdout)
        self.assertIn("Exit status", result.stdout)
        self.assertEqual(result.stderr, "")


if __name__ == "__main__":
    SCRIPT = sys.argv[1]
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]])
