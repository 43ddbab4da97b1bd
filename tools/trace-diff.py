#!/usr/bin/env python3
"""Compares two traces of orvandelle-trace and names the first update where
they part: which keys differ there, and for the record list the first record
that differs. Either trace may be gzip-compressed (tests/golden/*.trace.gz).
The trace format is in docs/trace-format.md: one JSON object per update.

Exit status: 0 the same, 1 different (a key, a line's spelling, or one trace
ending first), 2 a usage error or a trace that cannot be read."""

import argparse
import gzip
import json
import sys

GZIP_MAGIC = b"\x1f\x8b"
# A longer value is cut to this many characters in the report.
SHOWN_CHARS = 200


class TraceError(Exception):
    pass


def open_trace(path):
    """A text stream of the trace, gzip or plain by the file's first bytes."""
    try:
        with open(path, "rb") as probe:
            compressed = probe.read(2) == GZIP_MAGIC
        if compressed:
            return gzip.open(path, "rt", encoding="utf-8", newline="")
        return open(path, "r", encoding="utf-8", newline="")
    except OSError as error:
        raise TraceError(f"{path}: {error.strerror or error}") from error


def lines_of(path):
    """(line number, text without its line ending) for each line."""
    stream = open_trace(path)
    with stream:
        try:
            for number, line in enumerate(stream, 1):
                yield number, line.rstrip("\r\n")
        except (OSError, EOFError, UnicodeDecodeError, gzip.BadGzipFile) as error:
            raise TraceError(f"{path}: {error}") from error


def parse(path, number, text):
    try:
        value = json.loads(text)
    except json.JSONDecodeError as error:
        raise TraceError(f"{path}:{number}: not a JSON object: {error.msg}") from error
    if not isinstance(value, dict):
        raise TraceError(f"{path}:{number}: not a JSON object")
    return value


def shown(value):
    text = json.dumps(value, separators=(",", ":"))
    return text if len(text) <= SHOWN_CHARS else text[:SHOWN_CHARS] + "..."


def key_differences(a, b):
    """One line per key whose values differ, in the first trace's key order."""
    missing = object()
    keys = list(a) + [k for k in b if k not in a]
    out = []
    for key in keys:
        va, vb = a.get(key, missing), b.get(key, missing)
        if va == vb:
            continue
        if va is missing or vb is missing:
            present = "first" if vb is missing else "second"
            out.append(f"  {key}: only in the {present} trace")
        elif key == "recs" and isinstance(va, list) and isinstance(vb, list):
            index = next((i for i, (ra, rb) in enumerate(zip(va, vb)) if ra != rb), min(len(va), len(vb)))
            ra = shown(va[index]) if index < len(va) else "none"
            rb = shown(vb[index]) if index < len(vb) else "none"
            out.append(f"  recs: {len(va)} | {len(vb)} records; record {index}: {ra} | {rb}")
        else:
            out.append(f"  {key}: {shown(va)} | {shown(vb)}")
    return out


def update_name(record, number):
    tick = record.get("t")
    return f"update {tick} (line {number})" if isinstance(tick, int) else f"line {number}"


def compare(path_a, path_b, out):
    """The exit status; the report goes to `out`."""
    lines_a, lines_b = lines_of(path_a), lines_of(path_b)
    count = 0
    while True:
        a = next(lines_a, None)
        b = next(lines_b, None)
        if a is None and b is None:
            print(f"same: {count} updates", file=out)
            return 0
        if a is None or b is None:
            ended, going = (path_a, b) if a is None else (path_b, a)
            number, text = going
            record = parse(path_b if a is None else path_a, number, text)
            print(f"{ended} ends after line {count}; the other goes on with {update_name(record, number)}",
                  file=out)
            return 1
        count += 1
        if a[1] == b[1]:
            continue
        number = a[0]
        record_a = parse(path_a, number, a[1])
        record_b = parse(path_b, number, b[1])
        print(f"first difference: {update_name(record_a, number)}", file=out)
        differences = key_differences(record_a, record_b)
        if differences:
            print("\n".join(differences), file=out)
        else:
            print("  the same values, written differently:", file=out)
            print(f"  {path_a}: {a[1][:SHOWN_CHARS]}", file=out)
            print(f"  {path_b}: {b[1][:SHOWN_CHARS]}", file=out)
        return 1


def main(argv):
    parser = argparse.ArgumentParser(
        prog="trace-diff.py",
        description="Prints the first update where two traces of orvandelle-trace differ and the keys "
        "that differ there (per record for the record list). Either trace may be .gz.",
        epilog="Exit status: 0 the same, 1 different, 2 a usage error or an unreadable trace.")
    parser.add_argument("first", metavar="A", help="a trace, plain or gzip-compressed")
    parser.add_argument("second", metavar="B", help="the trace to compare it with")
    args = parser.parse_args(argv)
    try:
        return compare(args.first, args.second, sys.stdout)
    except TraceError as error:
        print(f"trace-diff.py: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
