#!/usr/bin/env python3
"""usage: include_check.py DESCRIPTION [--as UNIT FILE...]

Checks every #include of the game's layers against the folders each layer
may see, whatever the spelling. DESCRIPTION is the JSON file the build
writes (tests/layers/CMakeLists.txt): for each unit, a layer's sources or
its headers, the files and the include folders their compiler is given
(for headers, the folders every user of the layer is given). With --as,
FILE... are checked as if they belonged to UNIT instead.

An include is refused when it
  - is not a plain "name" or <name> (a macro, say),
  - names an absolute path or climbs with "..",
  - resolves to a header outside the unit's folders, or names a header of
    the project that the unit cannot reach,
  - names a header found nowhere in the unit's folders, when the unit sees
    no system library (SDL's folders are not among its folders) and the
    name is not one of the C++ standard library's.
Every include is checked, also those that #if leaves out, and directives
are found as the compiler finds them: after trigraphs and digraphs, line
splices and comments.

Prints one line per refusal (FILE:LINE: ...) and ends with status 1 when
there is any, 0 when there is none, 2 on a usage or read error.
"""

import json
import os
import re
import sys

# The headers of the C++ standard library (C++03), with the C library's.
STANDARD_HEADERS = set(
    """algorithm bitset complex deque exception fstream functional iomanip ios
    iosfwd iostream istream iterator limits list locale map memory new numeric
    ostream queue set sstream stack stdexcept streambuf string typeinfo utility
    valarray vector cassert cctype cerrno cfloat ciso646 climits clocale cmath
    csetjmp csignal cstdarg cstddef cstdio cstdlib cstring ctime cwchar cwctype
    assert.h ctype.h errno.h float.h iso646.h limits.h locale.h math.h
    setjmp.h signal.h stdarg.h stddef.h stdio.h stdlib.h string.h time.h
    wchar.h wctype.h""".split()
)

TRIGRAPHS = {"=": "#", "/": "\\", "'": "^", "(": "[", ")": "]", "!": "|", "<": "{", ">": "}", "-": "~"}
DIRECTIVE = re.compile(r"^[ \t\f\v]*(?:#|%:)[ \t\f\v]*(include_next|include|import)\b(.*)$")
OPERAND = re.compile(r'^[ \t\f\v]*(?:"([^"]*)"|<([^>]*)>)[ \t\f\v]*$')


def logical_lines(text):
    """(first physical line, text) for each logical line, after trigraphs,
    line splices and comments, as the compiler's first phases see them."""
    text = re.sub(r"\?\?([=/'()!<>\-])", lambda m: TRIGRAPHS[m.group(1)], text)
    physical = text.split("\n")
    spliced = []
    start = 1
    pending = ""
    for number, line in enumerate(physical, 1):
        if not pending:
            start = number
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        spliced.append((start, pending + line))
        pending = ""
    if pending:
        spliced.append((start, pending))
    # Comments become a space; a block comment may span logical lines.
    out = []
    in_block = False
    for start, line in spliced:
        kept = []
        i = 0
        quote = None
        while i < len(line):
            c = line[i]
            if in_block:
                if line.startswith("*/", i):
                    in_block = False
                    kept.append(" ")
                    i += 2
                else:
                    i += 1
                continue
            if quote:
                kept.append(c)
                if c == "\\" and i + 1 < len(line):
                    kept.append(line[i + 1])
                    i += 2
                    continue
                if c == quote:
                    quote = None
                i += 1
                continue
            if line.startswith("//", i):
                break
            if line.startswith("/*", i):
                in_block = True
                i += 2
                continue
            if c in "\"'":
                quote = c
            kept.append(c)
            i += 1
        out.append((start, "".join(kept)))
    return out


def includes(path):
    """(line, directive, operand) for every include-like directive of a file."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    found = []
    for line, logical in logical_lines(text):
        m = DIRECTIVE.match(logical)
        if m:
            found.append((line, m.group(1), m.group(2)))
    return found


def real_dir(path):
    return os.path.realpath(path)


class Checker:
    def __init__(self, description):
        self.sdl_dirs = {real_dir(d) for d in description["sdl_dirs"] if d}
        self.source_dir = real_dir(description["source_dir"])
        self.project_dirs = set()
        for unit in description["units"]:
            for d in unit["sees"]:
                if d and real_dir(d).startswith(self.source_dir + os.sep):
                    self.project_dirs.add(real_dir(d))
        self.refusals = []

    def refuse(self, path, line, message):
        self.refusals.append("%s:%d: %s" % (path, line, message))

    def check_file(self, unit, path):
        sees = [real_dir(d) for d in unit["sees"] if d]
        may_see = set(sees)
        sees_system = bool(self.sdl_dirs & may_see)
        for line, directive, operand in includes(path):
            m = OPERAND.match(operand)
            if not m:
                self.refuse(path, line, "#%s%s: not a plain \"name\" or <name>" % (directive, operand))
                continue
            quoted = m.group(1) is not None
            name = m.group(1) if quoted else m.group(2)
            shown = '"%s"' % name if quoted else "<%s>" % name
            if directive != "include":
                self.refuse(path, line, "#%s %s: only #include is used" % (directive, shown))
                continue
            if not name or os.path.isabs(name):
                self.refuse(path, line, "%s: an absolute path" % shown)
                continue
            if ".." in name.replace("\\", "/").split("/"):
                self.refuse(path, line, "%s: climbs out with .." % shown)
                continue
            searched = ([os.path.dirname(os.path.realpath(path))] if quoted else []) + sees
            resolved = None
            for d in searched:
                candidate = os.path.join(d, name)
                if os.path.isfile(candidate):
                    resolved = os.path.realpath(candidate)
                    break
            if resolved is not None:
                if os.path.dirname(resolved) not in may_see:
                    self.refuse(path, line, "%s: %s lies outside the folders %s sees"
                                % (shown, resolved, unit["name"]))
                continue
            if any(os.path.isfile(os.path.join(d, name)) for d in self.project_dirs):
                self.refuse(path, line, "%s: a project header outside the folders %s sees"
                            % (shown, unit["name"]))
                continue
            if not sees_system and name not in STANDARD_HEADERS:
                self.refuse(path, line, "%s: not in the folders %s sees, and not a C++ standard header "
                            "(%s sees no system library)" % (shown, unit["name"], unit["name"]))


def main(argv):
    if len(argv) >= 1 and argv[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(argv) < 1 or argv[0].startswith("-"):
        sys.stderr.write("include_check: unknown option %s\n" % argv[0] if argv else "include_check: no description\n")
        sys.stderr.write(__doc__.strip().splitlines()[0] + "\n")
        return 2
    try:
        with open(argv[0], encoding="utf-8") as f:
            description = json.load(f)
    except (OSError, ValueError) as e:
        sys.stderr.write("include_check: %s: %s\n" % (argv[0], e))
        return 2
    units = description["units"]
    if len(argv) > 1:
        if argv[1] != "--as" or len(argv) < 4:
            sys.stderr.write(__doc__.strip().splitlines()[0] + "\n")
            return 2
        chosen = [u for u in units if u["name"] == argv[2]]
        if not chosen:
            sys.stderr.write("include_check: no unit %s\n" % argv[2])
            return 2
        units = [dict(chosen[0], files=[os.path.abspath(f) for f in argv[3:]])]
    checker = Checker(description)
    files = 0
    try:
        for unit in units:
            for path in unit["files"]:
                if path:
                    checker.check_file(unit, os.path.join(unit.get("dir", ""), path))
                    files += 1
    except OSError as e:
        sys.stderr.write("include_check: %s\n" % e)
        return 2
    for refusal in checker.refusals:
        print(refusal)
    print("include_check: %d files, %d includes refused" % (files, len(checker.refusals)))
    return 1 if checker.refusals else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
