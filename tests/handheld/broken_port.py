#!/usr/bin/env python3
"""The package check (check_package.py) must fail a port that breaks any of
its rules: each case below breaks one rule in a copy of the release zip (or
of the port folder), runs the check on the copy and expects status 1 and
the rule's line.

  broken_port.py ZIP PORT_FOLDER HANDHELD_DIR

HANDHELD_DIR is tools/handheld.sh's folder: Debian's own sdl12-compat, whose
needs are above the glibc floor, comes from its root-aarch64/.
"""

import glob
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_package.py")
GAME = "orvandelle"


def png(width, height):
    """A black RGB picture of that size."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + bytes(3 * width) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def edit_json(files, change):
    mode, data = files[f"{GAME}/port.json"]
    port = json.loads(data)
    change(port)
    files[f"{GAME}/port.json"] = (mode, json.dumps(port).encode())


def edit_text(path, old, new):
    def change(files):
        mode, data = files[path]
        assert old.encode() in data, f"{old!r} is not in {path}"
        files[path] = (mode, data.replace(old.encode(), new.encode()))
    return change


def rename_folder(old, new):
    def change(files):
        for path in [p for p in files if p.startswith(old)]:
            files[new + path[len(old):]] = files.pop(path)
    return change


def remove(*paths):
    def change(files):
        for path in paths:
            del files[path]
    return change


def set_mode(path, mode):
    def change(files):
        files[path] = (mode, files[path][1])
    return change


def set_attr(key, value):
    return lambda files: edit_json(files, lambda port: port["attr"].__setitem__(key, value))


def debian_sdl12_compat(handheld):
    found = glob.glob(os.path.join(handheld, "root-aarch64/usr/lib/aarch64-linux-gnu/sdl12-compat/libSDL-1.2.so.1.*"))
    with open(found[0], "rb") as f:
        data = f.read()
    path = f"{GAME}/libs.aarch64/libSDL-1.2.so.0"
    return lambda files: files.__setitem__(path, (files[path][0], data))


def cases(handheld):
    """(what is broken, how, the line the check must print)"""
    return [
        ("no launcher", remove("Orvandelle.sh"), "layout: the zip holds ['orvandelle'], not"),
        ("the launcher not executable", set_mode("Orvandelle.sh", 0o100644),
         "layout: Orvandelle.sh is missing or not executable"),
        ("the armhf game not executable", set_mode(f"{GAME}/{GAME}.armhf", 0o100644),
         f"layout: {GAME}/{GAME}.armhf is missing or not executable"),
        ("licences/ spelt the British way", rename_folder(f"{GAME}/licenses", f"{GAME}/licences"),
         f"layout: no {GAME}/licenses"),
        ("no gameinfo.xml", remove(f"{GAME}/gameinfo.xml"), f"layout: no {GAME}/gameinfo.xml"),
        ("no aarch64 libraries", lambda files: [files.pop(p) for p in list(files)
                                               if p.startswith(f"{GAME}/libs.aarch64/") and not p.endswith("/")],
         f"layout: no libraries in {GAME}/libs.aarch64/"),
        ("port.json not JSON", edit_text(f"{GAME}/port.json", '"version"', "version"), "port.json: not JSON"),
        ("port.json version 4", lambda files: edit_json(files, lambda port: port.__setitem__("version", 4)),
         "port.json: version 4, not 5"),
        ("port.json's name not the folder's", lambda files: edit_json(
            files, lambda port: port.__setitem__("name", "orvandelle-ports.zip")),
         "port.json: name 'orvandelle-ports.zip', not orvandelle.zip"),
        ("port.json's items without the game folder", lambda files: edit_json(
            files, lambda port: port.__setitem__("items", ["Orvandelle.sh"])), "port.json: items"),
        ("a genre outside the list", set_attr("genres", ["shooter"]),
         "port.json: genre 'shooter' is not in the manager's list"),
        ("rtr a string", set_attr("rtr", "true"), "port.json: attr.rtr is str 'true'"),
        ("no arch", lambda files: edit_json(files, lambda port: port["attr"].pop("arch")),
         "port.json: no key attr.arch"),
        ("one CPU in arch", set_attr("arch", ["aarch64"]), "port.json: arch ['aarch64'], not the package's CPUs"),
        ("no porter", set_attr("porter", []), "port.json: attr.porter must list one name or more"),
        ("gameinfo.xml's image outside the zip", edit_text(f"{GAME}/gameinfo.xml", "screenshot.png", "cover.png"),
         "gameinfo.xml: image './orvandelle/cover.png' is not in the package"),
        ("gameinfo.xml's path another launcher", edit_text(f"{GAME}/gameinfo.xml", "./Orvandelle.sh", "./orvandelle.sh"),
         "gameinfo.xml: path './orvandelle.sh' is not in the package"),
        ("gameinfo.xml's date", edit_text(f"{GAME}/gameinfo.xml", "T000000", ""),
         "gameinfo.xml: releasedate"),
        ("gameinfo.xml not XML", edit_text(f"{GAME}/gameinfo.xml", "</gameList>", ""), "gameinfo.xml: not XML"),
        ("a 320 x 240 screenshot", lambda files: files.__setitem__(
            f"{GAME}/screenshot.png", (0o100644, png(320, 240))),
         "screenshot: 320 x 240, smaller than 640 x 480"),
        ("README.md without controls", edit_text(f"{GAME}/README.md", "## Controls", "## Buttons"),
         "README.md: no controls table"),
        ("README.md without build notes", edit_text(f"{GAME}/README.md", "## Building", "## Notes"),
         "README.md: no section on how to build the port"),
        ("no game licence", remove(f"{GAME}/licenses/orvandelle.txt"),
         "licenses: no orvandelle.txt, the game's own licence"),
        ("an empty licence", lambda files: files.__setitem__(f"{GAME}/licenses/stb.txt", (0o100644, b"")),
         "licenses: orvandelle/licenses/stb.txt is empty"),
        ("Debian's sdl12-compat as it is", debian_sdl12_compat(handheld),
         "glibc floor: orvandelle/libs.aarch64/libSDL-1.2.so.0 needs GLIBC_2.34 from libc.so.6, above GLIBC_2.17"),
    ]


def read_zip(path):
    with zipfile.ZipFile(path) as archive:
        return {info.filename: (info.external_attr >> 16, archive.read(info)) for info in archive.infolist()}


def write_zip(files, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, (mode, data) in sorted(files.items()):
            info = zipfile.ZipInfo(name)
            info.external_attr = mode << 16
            archive.writestr(info, data)


def run_check(args):
    result = subprocess.run([sys.executable, CHECK] + args, capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def expect_failure(what, args, expected, faults):
    status, output = run_check(args)
    if status != 1 or expected not in output:
        faults.append(f"{what}: status {status}, not 1 with '{expected}'; the check said:\n    "
                      + output.replace("\n", "\n    "))
    else:
        print(f"ok {what}: {next(line for line in output.splitlines() if expected in line)}")


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print("usage: broken_port.py ZIP PORT_FOLDER HANDHELD_DIR")
        return 0
    if len(argv) != 4:
        print("usage: broken_port.py ZIP PORT_FOLDER HANDHELD_DIR", file=sys.stderr)
        return 2
    zip_path, folder, handheld = argv[1:]
    faults = []
    table = cases(handheld)
    with tempfile.TemporaryDirectory() as scratch:
        for what, change, expected in table:
            files = read_zip(zip_path)
            change(files)
            broken = os.path.join(scratch, "broken.zip")
            write_zip(files, broken)
            expect_failure(what, [broken], expected, faults)
        # The repository's folder with the metadata where the zip has it.
        copy = os.path.join(scratch, GAME)
        shutil.copytree(folder, copy, symlinks=True)
        shutil.move(os.path.join(copy, "port.json"), os.path.join(copy, GAME, "port.json"))
        expect_failure("the folder's port.json inside the game folder", ["--folder", copy],
                       "folder: no port.json beside Orvandelle.sh", faults)
    for fault in faults:
        print(f"FAIL {fault}")
    print(f"{len(table) + 1 - len(faults)} passed, {len(faults)} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
