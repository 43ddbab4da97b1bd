#!/usr/bin/env python3
"""usage: walkaround_test.py INCLUDE_CHECK DESCRIPTION FIXTURE

Runs INCLUDE_CHECK on FIXTURE as a source of the game library and checks
that it refuses exactly the includes FIXTURE marks "// refused": each
marked line (or the first line of the directive that ends on it) is
reported, and no other line is. Status 0 when so, 1 when not, 2 on a usage
error.
"""

import os
import re
import subprocess
import sys


def main(argv):
    if argv[:1] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return 0
    if len(argv) != 3 or argv[0].startswith("-"):
        sys.stderr.write(__doc__.strip().splitlines()[0] + "\n")
        return 2
    check, description, fixture = argv
    fixture = os.path.abspath(fixture)
    with open(fixture, encoding="utf-8") as f:
        lines = f.read().split("\n")
    # A marked line stands for the directive that ends there: back to its
    # first line through the splices before it.
    expected = set()
    for number, line in enumerate(lines, 1):
        if line.rstrip().endswith("// refused"):
            first = number
            while first > 1 and lines[first - 2].endswith("\\"):
                first -= 1
            expected.add(first)
    run = subprocess.run([sys.executable, check, description, "--as", "game sources", fixture],
                         capture_output=True, text=True)
    reported = set()
    for out in run.stdout.splitlines():
        m = re.match(re.escape(fixture) + r":(\d+): ", out)
        if m:
            reported.add(int(m.group(1)))
    failures = []
    if run.returncode != 1:
        failures.append("the check ended with status %d, not 1:\n%s%s" % (run.returncode, run.stdout, run.stderr))
    for line in sorted(expected - reported):
        failures.append("line %d was let through: %s" % (line, lines[line - 1].strip()))
    for line in sorted(reported - expected):
        failures.append("line %d was refused: %s" % (line, lines[line - 1].strip()))
    for failure in failures:
        print("FAIL " + failure)
    print("%d walk-arounds refused, %d failures" % (len(expected & reported), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
