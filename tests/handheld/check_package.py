#!/usr/bin/env python3
"""Checks the handheld port as the ports manager's repository and its
reviewers check a port (docs/handheld.md, "The ports manager's package"):

  check_package.py ZIP          the release zip: Orvandelle.sh and
                                orvandelle/ with the metadata inside it
  check_package.py --folder DIR the port folder of the repository: the
                                metadata beside Orvandelle.sh and orvandelle/

Every rule a machine can check: the files and their names, port.json's keys
and their types, its genres from the manager's list, gameinfo.xml's paths
resolving inside the package, a screenshot of at least 640 x 480, the
licences, and each ELF file's glibc floor (tools/handheld-elf.py). Prints
one line per fault, "rule: what"; status 1 on any fault, 0 with none, 2 on
a usage error.
"""

import json
import os
import re
import runpy
import stat
import struct
import sys
import tempfile
import types
import xml.etree.ElementTree as ElementTree
import zipfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAME = "orvandelle"
LAUNCHER = "Orvandelle.sh"
METADATA = ("port.json", "README.md", "gameinfo.xml", "screenshot.png")
# The manager's fixed list of genres.
GENRES = {"action", "adventure", "arcade", "casino/card", "fps", "platformer", "puzzle", "racing",
          "rhythm", "rpg", "simulation", "sports", "strategy", "visual novel", "other"}
NULL = type(None)
# port.json's keys: the type (or types) each must have.
PORT_KEYS = {"version": int, "name": str, "items": list, "items_opt": list, "attr": dict}
ATTR_KEYS = {
    "title": str, "porter": list, "desc": str, "desc_md": (str, NULL), "inst": str, "inst_md": (str, NULL),
    "genres": list, "image": (str, dict, NULL), "rtr": bool, "exp": bool, "runtime": (str, list, NULL),
    "availability": str, "reqs": list, "arch": list,
}
GAMEINFO_FIELDS = ("path", "name", "desc", "releasedate", "developer", "publisher", "genre", "image")
SMALLEST_SHOT = (640, 480)


def load_elf_tool():
    """tools/handheld-elf.py's definitions, read as a module's names (its
    file name is no module name Python imports)."""
    return types.SimpleNamespace(**runpy.run_path(os.path.join(SOURCE, "tools", "handheld-elf.py")))


ELF_TOOL = load_elf_tool()
# The package's CPUs: those the ELF check knows.
CPUS = tuple(sorted(ELF_TOOL.ARCHES))


class Package:
    """The release zip's files: path -> (mode, bytes), folders end in /."""

    def __init__(self, files):
        self.files = files

    @staticmethod
    def from_zip(path):
        files = {}
        with zipfile.ZipFile(path) as archive:
            for info in archive.infolist():
                files[info.filename] = (info.external_attr >> 16, archive.read(info))
        return Package(files)

    @staticmethod
    def from_folder(folder, faults):
        """The repository's port folder, laid out as the release moves it:
        the metadata from beside the launcher into the game folder."""
        files = {}
        for root, folders, names in os.walk(folder):
            for name in folders + names:
                path = os.path.join(root, name)
                relative = os.path.relpath(path, folder)
                if os.path.isdir(path):
                    files[relative + "/"] = (os.stat(path).st_mode, b"")
                else:
                    with open(path, "rb") as f:
                        files[relative] = (os.stat(path).st_mode, f.read())
        for name in METADATA:
            if name in files:
                files[f"{NAME}/{name}"] = files.pop(name)
            else:
                faults.append(f"folder: no {name} beside {LAUNCHER}")
        return Package(files)

    def has(self, path):
        return path in self.files or (path + "/") in self.files or \
            any(p.startswith(path.rstrip("/") + "/") for p in self.files)

    def read(self, path):
        return self.files[path][1] if path in self.files else None

    def mode(self, path):
        return self.files[path][0] if path in self.files else 0

    def under(self, folder):
        prefix = folder.rstrip("/") + "/"
        return sorted(p for p in self.files if p.startswith(prefix) and not p.endswith("/") and p != prefix)


def check_layout(package, faults):
    top = {p.split("/")[0] for p in package.files}
    if top != {LAUNCHER, NAME}:
        faults.append(f"layout: the zip holds {sorted(top)}, not {LAUNCHER} and {NAME}/ alone")
    if not package.mode(LAUNCHER) & stat.S_IXUSR:
        faults.append(f"layout: {LAUNCHER} is missing or not executable")
    for path in [f"{NAME}/{n}" for n in METADATA] + [f"{NAME}/data", f"{NAME}/conf", f"{NAME}/licenses"]:
        if not package.has(path):
            faults.append(f"layout: no {path}")
    for cpu in CPUS:
        if not package.mode(f"{NAME}/{NAME}.{cpu}") & stat.S_IXUSR:
            faults.append(f"layout: {NAME}/{NAME}.{cpu} is missing or not executable")
        if not package.under(f"{NAME}/libs.{cpu}"):
            faults.append(f"layout: no libraries in {NAME}/libs.{cpu}/")
    if package.has(f"{NAME}/licences"):
        faults.append(f"layout: {NAME}/licences/ is spelt licenses/ in the convention")


def check_types(where, values, keys, faults):
    for key, kind in keys.items():
        if key not in values:
            faults.append(f"port.json: no key {where}{key}")
        elif not isinstance(values[key], kind) or (kind is int and isinstance(values[key], bool)):
            faults.append(f"port.json: {where}{key} is {type(values[key]).__name__} {values[key]!r}")


def parsed(package, name, parse, kind, faults):
    """The metadata file NAME read with PARSE; None (a fault noted when it
    is there but is no KIND) when it cannot be."""
    text = package.read(f"{NAME}/{name}")
    if text is None:
        return None
    try:
        return parse(text)
    except (ValueError, ElementTree.ParseError) as error:
        faults.append(f"{name}: not {kind} ({error})")
        return None


def check_port_json(package, faults):
    port = parsed(package, "port.json", json.loads, "JSON", faults)
    if port is None:
        return
    if not isinstance(port, dict):
        faults.append("port.json: not an object")
        return
    check_types("", port, PORT_KEYS, faults)
    if port.get("version") != 5:
        faults.append(f"port.json: version {port.get('version')!r}, not 5")
    if port.get("name") != f"{NAME}.zip":
        faults.append(f"port.json: name {port.get('name')!r}, not {NAME}.zip")
    if sorted(port.get("items") or []) != sorted([LAUNCHER, NAME]):
        faults.append(f"port.json: items {port.get('items')!r}, not {LAUNCHER} and {NAME}")
    attr = port.get("attr")
    if not isinstance(attr, dict):
        return
    check_types("attr.", attr, ATTR_KEYS, faults)
    for key in ("porter", "genres", "arch"):
        values = attr.get(key)
        if isinstance(values, list) and (not values or not all(isinstance(v, str) and v for v in values)):
            faults.append(f"port.json: attr.{key} must list one name or more: {values!r}")
    for genre in attr.get("genres") or []:
        if genre not in GENRES:
            faults.append(f"port.json: genre {genre!r} is not in the manager's list")
    if isinstance(attr.get("arch"), list) and sorted(attr["arch"]) != sorted(CPUS):
        faults.append(f"port.json: arch {attr['arch']!r}, not the package's CPUs {list(CPUS)}")
    if attr.get("rtr") is not True:
        faults.append("port.json: rtr is not true, yet the port needs no files of the player's")


def check_gameinfo(package, faults):
    root = parsed(package, "gameinfo.xml", ElementTree.fromstring, "XML", faults)
    if root is None:
        return
    games = root.findall("game")
    if root.tag != "gameList" or len(games) != 1:
        faults.append(f"gameinfo.xml: a {root.tag} with {len(games)} games, not a gameList with one")
        return
    game = games[0]
    for field in GAMEINFO_FIELDS:
        if not (game.findtext(field) or "").strip():
            faults.append(f"gameinfo.xml: no {field}")
    if not re.fullmatch(r"\d{8}T000000", game.findtext("releasedate") or ""):
        faults.append(f"gameinfo.xml: releasedate {game.findtext('releasedate')!r} is not YYYYMMDDT000000")
    for field, wanted in (("path", f"./{LAUNCHER}"), ("image", f"./{NAME}/screenshot.png")):
        value = (game.findtext(field) or "").strip()
        if value != wanted:
            faults.append(f"gameinfo.xml: {field} {value!r}, not {wanted}")
        if value and os.path.normpath(value) not in package.files:
            faults.append(f"gameinfo.xml: {field} {value!r} is not in the package")


def png_size(data):
    if data is None or data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def check_screenshot(package, faults):
    data = package.read(f"{NAME}/screenshot.png")
    if data is None:
        return
    size = png_size(data)
    if size is None:
        faults.append("screenshot: screenshot.png is no PNG picture")
    elif size[0] < SMALLEST_SHOT[0] or size[1] < SMALLEST_SHOT[1]:
        faults.append(f"screenshot: {size[0]} x {size[1]}, smaller than {SMALLEST_SHOT[0]} x {SMALLEST_SHOT[1]}")


def check_readme(package, faults):
    text = package.read(f"{NAME}/README.md")
    if text is None:
        return
    text = text.decode("utf-8", "replace")
    controls = re.search(r"^#+ *Controls\s*\n(?:\s*\n)*\|.*\|\s*\n\|[-: |]+\|", text, re.M | re.I)
    if not controls:
        faults.append("README.md: no controls table (a Controls heading and a table under it)")
    if not re.search(r"^#+ *Build", text, re.M | re.I):
        faults.append("README.md: no section on how to build the port")
    if not re.search(r"\bthank", text, re.I):
        faults.append("README.md: no thanks to the game's authors")


def check_licences(package, faults):
    licences = package.under(f"{NAME}/licenses")
    names = {os.path.basename(p) for p in licences}
    if f"{NAME}.txt" not in names:
        faults.append(f"licenses: no {NAME}.txt, the game's own licence")
    for path in licences:
        if not package.read(path).strip():
            faults.append(f"licenses: {path} is empty")
    if len(names - {f"{NAME}.txt"}) == 0:
        faults.append("licenses: no licence of a shipped library")


def check_elf_floor(package, faults):
    for cpu in CPUS:
        machine, elf_class, _, _ = ELF_TOOL.ARCHES[cpu]
        floor = ELF_TOOL.glibc_floor(cpu)
        for path in [f"{NAME}/{NAME}.{cpu}"] + package.under(f"{NAME}/libs.{cpu}"):
            data = package.read(path)
            if data is None or data[:4] != b"\x7fELF":
                continue
            with tempfile.NamedTemporaryFile() as copy:
                copy.write(data)
                copy.flush()
                elf = ELF_TOOL.Elf(copy.name)
            if (elf.machine, elf.elf_class) != (machine, elf_class):
                faults.append(f"glibc floor: {path} is not for {cpu}")
                continue
            for library, version, *_ in elf.version_needs():
                number = ELF_TOOL.glibc_version(version)
                if number is not None and number > floor:
                    faults.append(f"glibc floor: {path} needs {version} from {library}, above "
                                  f"GLIBC_{'.'.join(map(str, floor))}")


def check(package, faults):
    for rule in (check_layout, check_port_json, check_gameinfo, check_screenshot, check_readme,
                 check_licences, check_elf_floor):
        rule(package, faults)
    return faults


def main(argv):
    usage = "usage: check_package.py ZIP | check_package.py --folder PORT_FOLDER"
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(usage)
        return 0
    faults = []
    if len(argv) == 2 and not argv[1].startswith("-") and zipfile.is_zipfile(argv[1]):
        package = Package.from_zip(argv[1])
    elif len(argv) == 3 and argv[1] == "--folder" and os.path.isdir(argv[2]):
        package = Package.from_folder(argv[2], faults)
    else:
        print(usage, file=sys.stderr)
        return 2
    check(package, faults)
    for fault in faults:
        print(fault)
    if not faults:
        print(f"check_package: {argv[-1]} follows the ports convention")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
