#!/usr/bin/env python3
"""What a handheld program or library needs from the machine it runs on,
read from its ELF file, and the one change the package makes to a library
of Debian's.

  handheld-elf.py check --arch aarch64|armhf --firmware ROOT --libs DIR FILE...
      every FILE must be for the architecture's CPU (armhf: the hard-float
      ABI), carry no run path (DT_RPATH, DT_RUNPATH), need no glibc symbol
      version above the port's first (ORV_GLIBC_FLOOR in its toolchain
      file: GLIBC_2.17 on aarch64, GLIBC_2.4 on armhf), need only libraries that DIR ships or that every firmware
      supplies (FIRMWARE_LIBRARIES below), and every symbol version it needs
      must be defined by the library that gives it (in DIR, or in the
      stand-in firmware ROOT). Prints one line per fault; status 1 on any.
  handheld-elf.py lower --arch aarch64|armhf FILE SYMBOL...
      binds SYMBOL... of FILE to whichever version the loaded libraries
      define (no version) and drops the glibc version needs above the
      port's first that nothing uses then. The caller first adds the
      library that defines them on old glibcs (patchelf --add-needed).

Status 2 for a usage error or a file that is no ELF file of the kind.
"""

import os
import re
import struct
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARCHES = {
    # name: (e_machine, ELF class, the toolchain file that names the glibc
    # floor, the dynamic loader's name)
    "aarch64": (183, 2, "aarch64-linux-gnu.cmake", "ld-linux-aarch64.so.1"),
    "armhf": (40, 1, "armhf-linux-gnueabihf.cmake", "ld-linux-armhf.so.3"),
}
EF_ARM_ABI_FLOAT_HARD = 0x400

# What every firmware the package is for supplies.
FIRMWARE_LIBRARIES = {
    "libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1", "libdl.so.2",
    "libpthread.so.0", "libSDL2-2.0.so.0",
}

DT_NEEDED, DT_STRTAB, DT_RPATH, DT_RUNPATH = 1, 5, 15, 29
DT_VERSYM, DT_VERNEED, DT_VERNEEDNUM = 0x6FFFFFF0, 0x6FFFFFFE, 0x6FFFFFFF
SHT_DYNSYM, SHT_GNU_VERDEF, SHT_GNU_VERNEED, SHT_GNU_VERSYM = 11, 0x6FFFFFFD, 0x6FFFFFFE, 0x6FFFFFFF


class ElfError(Exception):
    pass


class Elf:
    """The parts of a little-endian ELF file that say what it needs."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = bytearray(f.read())
        d = self.data
        if d[:4] != b"\x7fELF" or d[5] != 1:
            raise ElfError(f"{path}: not a little-endian ELF file")
        self.elf_class = d[4]
        wide = self.elf_class == 2
        self.word = "Q" if wide else "I"
        if wide:
            (self.machine, _, _, _, shoff, self.flags, _, _, _, shentsize, shnum, shstrndx) = struct.unpack_from(
                "<HIQQQIHHHHHH", d, 18)
        else:
            (self.machine, _, _, _, shoff, self.flags, _, _, _, shentsize, shnum, shstrndx) = struct.unpack_from(
                "<HIIIIIHHHHHH", d, 18)
        self.sections = []
        for i in range(shnum):
            at = shoff + i * shentsize
            if wide:
                name, kind, _, addr, offset, size, link, info, _, entsize = struct.unpack_from("<IIQQQQIIQQ", d, at)
            else:
                name, kind, _, addr, offset, size, link, info, _, entsize = struct.unpack_from("<IIIIIIIIII", d, at)
            self.sections.append(dict(kind=kind, addr=addr, offset=offset, size=size, link=link, info=info,
                                      entsize=entsize))

    def section(self, kind):
        found = [s for s in self.sections if s["kind"] == kind]
        return found[0] if found else None

    def string(self, section, offset):
        at = self.sections[section]["offset"] + offset
        return self.data[at:self.data.index(0, at)].decode()

    def dynamic(self):
        """(tag, value) of every dynamic entry."""
        dyn = [s for s in self.sections if s["kind"] == 6]
        if not dyn:
            return [], None
        s = dyn[0]
        step = 16 if self.elf_class == 2 else 8
        fmt = "<qQ" if self.elf_class == 2 else "<iI"
        entries = []
        for at in range(s["offset"], s["offset"] + s["size"], step):
            tag, value = struct.unpack_from(fmt, self.data, at)
            if tag == 0:
                break
            entries.append((tag, value))
        return entries, s["link"]

    def needed(self):
        entries, strings = self.dynamic()
        return [self.string(strings, v) for t, v in entries if t == DT_NEEDED]

    def run_paths(self):
        entries, strings = self.dynamic()
        return [self.string(strings, v) for t, v in entries if t in (DT_RPATH, DT_RUNPATH)]

    def version_needs(self):
        """[(library, version name, flags, index, offset of the entry)]."""
        s = self.section(SHT_GNU_VERNEED)
        if s is None:
            return []
        needs = []
        at = s["offset"]
        for _ in range(s["info"]):
            _, count, file_name, aux, following = struct.unpack_from("<HHIII", self.data, at)
            library = self.string(s["link"], file_name)
            aux_at = at + aux
            for _ in range(count):
                _, flags, index, name, aux_next = struct.unpack_from("<IHHII", self.data, aux_at)
                needs.append((library, self.string(s["link"], name), flags, index, aux_at, at))
                aux_at += aux_next
            if following == 0:
                break
            at += following
        return needs

    def version_definitions(self):
        s = self.section(SHT_GNU_VERDEF)
        if s is None:
            return set()
        names = set()
        at = s["offset"]
        for _ in range(s["info"]):
            _, _, _, count, _, aux, following = struct.unpack_from("<HHHHIII", self.data, at)
            if count:
                name, = struct.unpack_from("<I", self.data, at + aux)
                names.add(self.string(s["link"], name))
            if following == 0:
                break
            at += following
        return names

    def symbols(self):
        """[(name, offset of its version entry)] of the dynamic symbols."""
        symtab = self.section(SHT_DYNSYM)
        versym = self.section(SHT_GNU_VERSYM)
        if symtab is None or versym is None:
            return []
        step = 24 if self.elf_class == 2 else 16
        result = []
        for i in range(symtab["size"] // step):
            name, = struct.unpack_from("<I", self.data, symtab["offset"] + i * step)
            result.append((self.string(symtab["link"], name), versym["offset"] + 2 * i))
        return result


def glibc_floor(arch):
    """The port's first glibc version, as its toolchain file sets it."""
    path = os.path.join(SOURCE, "cmake", ARCHES[arch][2])
    with open(path) as f:
        found = re.search(r"set\(ORV_GLIBC_FLOOR (GLIBC_[0-9.]+)\)", f.read())
    if found is None:
        raise ElfError(f"{path} sets no ORV_GLIBC_FLOOR")
    return glibc_version(found.group(1))


def glibc_version(name):
    if not name.startswith("GLIBC_") or not all(p.isdigit() for p in name[6:].split(".")):
        return None
    return tuple(int(p) for p in name[6:].split("."))


def find_library(name, libs, firmware):
    """The file a loader would take NAME from: the package's folder first."""
    candidates = [os.path.join(libs, name)]
    for folder in ("lib", "usr/lib"):
        base = os.path.join(firmware, folder)
        if os.path.isdir(base):
            candidates += [os.path.join(base, name)]
            candidates += [os.path.join(base, sub, name) for sub in sorted(os.listdir(base))]
    for path in candidates:
        if os.path.isfile(path):
            return path
    return None


def check(arch, firmware, libs, files):
    machine, elf_class, _, loader = ARCHES[arch]
    floor = glibc_floor(arch)
    faults = []
    definitions = {}
    for path in files:
        elf = Elf(path)
        name = os.path.basename(path)
        if elf.machine != machine or elf.elf_class != elf_class:
            faults.append(f"{name}: built for another CPU (ELF machine {elf.machine}, class {elf.elf_class})")
        if arch == "armhf" and not elf.flags & EF_ARM_ABI_FLOAT_HARD:
            faults.append(f"{name}: not the hard-float ABI")
        for run_path in elf.run_paths():
            faults.append(f"{name}: has the run path {run_path}")
        for library in elf.needed():
            if library != loader and library not in FIRMWARE_LIBRARIES and \
                    not os.path.isfile(os.path.join(libs, library)):
                faults.append(f"{name}: needs {library}, which neither the package nor the firmware has")
        for library, version, _, _, _, _ in elf.version_needs():
            number = glibc_version(version)
            if number is not None and number > floor:
                faults.append(f"{name}: needs {version} from {library}, above the floor "
                              f"GLIBC_{'.'.join(map(str, floor))}")
                continue
            found = find_library(library, libs, firmware)
            if found is None:
                faults.append(f"{name}: needs {library} ({version}), which is nowhere")
                continue
            if found not in definitions:
                definitions[found] = Elf(found).version_definitions()
            if version not in definitions[found]:
                faults.append(f"{name}: needs {version} from {library}, which {found} does not define")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def lower(arch, path, symbols):
    floor = glibc_floor(arch)
    elf = Elf(path)
    wanted = set(symbols)
    for name, at in elf.symbols():
        if name in wanted:
            struct.pack_into("<H", elf.data, at, 1)  # global, no version
            wanted.discard(name)
    if wanted:
        raise ElfError(f"{path}: no dynamic symbol {', '.join(sorted(wanted))}")
    used = {struct.unpack_from("<H", elf.data, at)[0] & 0x7FFF for _, at in elf.symbols()}
    # Unlink each glibc need above the floor from its library's chain.
    needs = elf.version_needs()
    for library, version, _, index, aux_at, need_at in needs:
        number = glibc_version(version)
        if number is None or number <= floor:
            continue
        if index in used:
            raise ElfError(f"{path}: {version} is still needed by a symbol not named")
        chain = [entry[4] for entry in elf.version_needs() if entry[5] == need_at]
        rest = [a for a in chain if a != aux_at]
        if not rest:
            raise ElfError(f"{path}: {library} would need no version at all")
        # Re-link what is left: the count, the first kept entry heads the
        # chain, each points at the next, the last at nothing.
        struct.pack_into("<H", elf.data, need_at + 2, len(rest))
        struct.pack_into("<I", elf.data, need_at + 8, rest[0] - need_at)
        for here, there in zip(rest, rest[1:] + [None]):
            struct.pack_into("<I", elf.data, here + 12, 0 if there is None else there - here)
    with open(path, "wb") as f:
        f.write(elf.data)
    return 0


USAGE = __doc__.split("\n\n")[1]


def main(argv):
    if len(argv) > 1 and argv[1] in ("-h", "--help"):
        parts = __doc__.strip().split("\n\n")
        print("\n\n".join(["usage: " + USAGE.lstrip(), parts[0]] + parts[2:]))
        return 0
    args = argv[1:]
    if not args or args[0] not in ("check", "lower"):
        print("usage: " + USAGE.lstrip(), file=sys.stderr)
        return 2
    command, args = args[0], args[1:]
    options = {}
    while args and args[0].startswith("--"):
        if len(args) < 2:
            print(f"handheld-elf: {args[0]} needs a value", file=sys.stderr)
            return 2
        options[args[0][2:]] = args[1]
        args = args[2:]
    if options.get("arch") not in ARCHES:
        print("handheld-elf: --arch aarch64 or --arch armhf", file=sys.stderr)
        return 2
    try:
        if command == "check":
            if "firmware" not in options or "libs" not in options or not args:
                print("usage: " + USAGE.lstrip(), file=sys.stderr)
                return 2
            return check(options["arch"], options["firmware"], options["libs"], args)
        if len(args) < 2:
            print("usage: " + USAGE.lstrip(), file=sys.stderr)
            return 2
        return lower(options["arch"], args[0], args[1:])
    except (ElfError, OSError, struct.error, ValueError) as error:
        print(f"handheld-elf: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
