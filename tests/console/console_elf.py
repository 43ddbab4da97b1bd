#!/usr/bin/env python3
"""What an x86 machine can check of a program for the GP2X console.

usage: console_elf.py program PROGRAM... | calls STRACE_LOG UNISTD_OABI_H

  console_elf.py program PROGRAM...
      each PROGRAM is a static ARM executable with no interpreter, old-ABI
      header flags (soft float, no EABI version) and no instruction the
      ARM920T (ARMv4T) lacks: nothing of ARMv5 or later, no Thumb code, no
      floating-point unit's instructions (the console has none; FPA code
      would trap into the kernel's emulator)
  console_elf.py calls STRACE_LOG UNISTD_OABI_H
      every system call qemu-arm -strace logged exists in the console's
      Linux 2.4 kernel: the old-ABI calls numbered below 240, but for the
      extended attributes (226 to 237), which it lacks

Each failure is one line on standard error; the status is 1 then, 2 for a
wrong command line.
"""
import re
import subprocess
import sys

OBJDUMP = "arm-linux-gnueabi-objdump"
READELF = "arm-linux-gnueabi-readelf"

# Mnemonics of ARMv5 and later (and of the FPA and VFP units), as objdump
# prints them, with any condition or size suffix after them.
NEWER = re.compile(
    r"^(clz|blx|ldrd|strd|pld|pli|bkpt|qd?add|qd?sub|smla[bwtl]|smlal[bt]|smul[bwt]|smlsd|smuad|smusd"
    r"|mcrr|mrrc|cdp2|ldc2|stc2|mcr2|mrc2|ldrex|strex|clrex|rev|rev16|revsh|rbit|[su]xt[ab]?[bh]|sel"
    r"|pkh(bt|tb)|[su]sat|umaal|cps|srs|rfe|setend|wfi|wfe|yield|sev|dmb|dsb|isb|movw|movt|bfc|bfi"
    r"|[su]bfx|sdiv|udiv|ldrht|strht|ldrbt?\.w|v[a-z]+|vldr|vstr|ldf[sdep]|stf[sdep]|mvf|adf|muf|suf"
    r"|dvf|cmf|flt|fix|wfs|rfs|lfm|sfm|fmx|fld|fst)(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?(\.\w+)?$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+([0-9a-f]{8})\s+(\S+)")
EF_OLD_ABI_SOFT_FLOAT = 0x200


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def check_program(path):
    faults = []
    header = run(READELF, "-h", "-l", "-s", path)
    flags = re.search(r"Flags:\s+(0x[0-9a-f]+)", header)
    if "Machine:                           ARM" not in header:
        faults.append("not an ARM program")
    if "Type:                              EXEC" not in header:
        faults.append("not a static executable (ELF type is not EXEC)")
    if "INTERP" in header or "DYNAMIC" in header:
        faults.append("has an interpreter or dynamic section: it needs shared libraries")
    if flags is None or int(flags.group(1), 16) != EF_OLD_ABI_SOFT_FLOAT:
        faults.append("header flags %s, not 0x200 (old ABI, soft float)" % (flags.group(1) if flags else "?"))
    if re.search(r"\s\$t(\.\d+)?$", header, re.M):
        faults.append("holds Thumb code")
    newer = {}
    # objdump prints literal pools as ".word" by the compiler's mapping
    # symbols, so only code is read as instructions.
    for line in run(OBJDUMP, "-d", path).splitlines():
        match = INSTRUCTION.match(line)
        if match and NEWER.match(match.group(3)):
            newer.setdefault(match.group(3), match.group(1))
    for mnemonic, address in sorted(newer.items()):
        faults.append("%s at 0x%s is not an ARMv4T instruction" % (mnemonic, address))
    return faults


def kernel_calls(unistd):
    """Names of the old-ABI calls the 2.4 kernel has, from the kernel header."""
    calls = set()
    for name, number in re.findall(r"#define\s+__NR_(\w+)\s+\(__NR_SYSCALL_BASE\s*\+\s*(\d+)\)",
                                   open(unistd).read()):
        number = int(number)
        if number < 240 and not 226 <= number <= 237:
            calls.add(name)
    return calls


def check_calls(log, unistd):
    allowed = kernel_calls(unistd)
    if len(allowed) < 150:
        return ["%s names too few calls: not the kernel's old-ABI list" % unistd]
    seen = {}
    for line in open(log, errors="replace"):
        match = re.match(r"^\d+ (\w+)\(", line)
        if match:
            seen.setdefault(match.group(1), line.strip())
    if not seen:
        return ["%s logs no system call" % log]
    return ["%s is not a Linux 2.4 system call: %s" % (name, line)
            for name, line in sorted(seen.items()) if name not in allowed]


def main(argv):
    if argv[1:] == ["--help"]:
        print(__doc__.split("\n\n", 1)[1].strip())
        return 0
    if len(argv) >= 3 and argv[1] == "program":
        faults = [path + ": " + fault for path in argv[2:] for fault in check_program(path)]
    elif len(argv) == 4 and argv[1] == "calls":
        faults = check_calls(argv[2], argv[3])
    else:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        return 2
    for fault in faults:
        print("console_elf: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
