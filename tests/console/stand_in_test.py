#!/usr/bin/env python3
"""The console's game on an ARMv4T core against stand-in devices.

usage: stand_in_test.py GAME HOST_BUILD

Runs GAME (the console build's orvandelle) under qemu-arm -cpu ti925t with
-L ROOT, where ROOT holds regular files in place of the console's devices:
dev/mem (physical memory: the display registers at 0xC0000000 and the two
framebuffer pages), dev/GPIO (the button word) and dev/dsp (the sound). The
game's folder holds HOST_BUILD's assets. Then:

  - after the intro, the page the display registers name holds the desktop
    trace tool's picture of the title (with or without its blinking prompt,
    updates 100 and 140);
  - A pressed in the button word starts a game: the start cue's samples,
    at the channel's volume, reach the sound file, and the title leaves
    the screen;
  - L + R + stick click in the button word quits: the game ends with status
    0, the registers name the page the menu showed, and its last calls
    change to /usr/gp2x and start gp2xmenu (the hand-back to the menu);
  - every system call the game made (qemu-arm -strace) is one Linux 2.4
    has (console_elf.py).

Waits poll to generous deadlines; nothing depends on the machine's speed.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
from png_rgb import read_png_rgb  # noqa: E402


def constant(path, pattern):
    """A number the project's sources define once: the first group of
    pattern's match in the file, in C's notation."""
    with open(os.path.join(SOURCE, path)) as f:
        match = re.search(pattern, f.read(), re.M)
    assert match, "%s: no %s" % (path, pattern)
    return int(match.group(1).rstrip("UL"), 0)


VIDEO = "packaging/console/sdl/video/SDL_gp2xvideo.c"
REGISTERS = constant(VIDEO, r"#define REGISTERS_BASE \(\(off_t\)(\w+)\)")
STILL_IMAGE_EVEN_LOW = constant(VIDEO, r"#define MLC_STL_EADRL (\w+)")
STILL_IMAGE_EVEN_HIGH = constant(VIDEO, r"#define MLC_STL_EADRH (\w+)")
FIRST_PAGE = constant(VIDEO, r"PAGE_ADDRESS\[2\] = \{ (\w+),")
WIDTH, HEIGHT = 320, 240
FRAMEBUFFER_PAGE = WIDTH * HEIGHT * 2


def gpio_bit(name, bit_name):
    """A button's bit in the console's button word: its console joystick
    number in the pad table."""
    return 1 << constant("src/platform/PadLayout.cpp", r'\{"%s",\s*%s,\s*0,\s*(\d+),' % (name, bit_name))


GPIO_A = gpio_bit("A", "BUTTON_A")
# L + R + stick click: the console's quit.
GPIO_QUIT = gpio_bit("L", "BUTTON_L") | gpio_bit("R", "BUTTON_R") | gpio_bit("stick click", "BUTTON_CLICK")
MIX_RATE = constant("src/platform/SoundBank.h", r"SOUND_MIX_RATE = (\d+);")
MIX_CHANNELS = constant("src/platform/SoundBank.h", r"SOUND_MIX_CHANNELS = (\d+);")
# The desktop replay's updates that show the title with and without its
# prompt (the intro ends at update 93, the prompt blinks every 30).
TITLE_UPDATES = (100, 140)
DEADLINE = 120.0
KERNEL_CALLS = "/usr/arm-linux-gnueabi/include/asm/unistd-oabi.h"

GAME = HOST_BUILD = None


def rgb_to_565(rgb):
    """RGB bytes as the 5-6-5 words they were made from, little-endian (the
    trace tool widens each channel; its top bits are the screen's)."""
    out = bytearray(len(rgb) // 3 * 2)
    for i in range(0, len(rgb) // 3):
        r, g, b = rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]
        struct.pack_into("<H", out, 2 * i, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
    return bytes(out)


def wait_for(what, check, process):
    """Polls check() until it answers something true; fails at the deadline
    or when the game ends first."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        answer = check()
        if answer:
            return answer
        if process.poll() is not None:
            raise AssertionError("the game ended (status %s) waiting for %s" % (process.returncode, what))
        time.sleep(0.2)
    raise AssertionError("no %s within %.0f s" % (what, DEADLINE))


class StandInTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="orvandelle-console-")
        root = cls.root = os.path.join(cls.work, "root")
        os.makedirs(os.path.join(root, "dev"))
        # Sparse: only the registers and the pages the game writes take room.
        with open(os.path.join(root, "dev", "mem"), "wb") as f:
            f.truncate(REGISTERS + 0x10000)
            # The menu leaves the first page shown.
            f.seek(REGISTERS + STILL_IMAGE_EVEN_LOW)
            f.write(struct.pack("<HH", FIRST_PAGE & 0xFFFF, FIRST_PAGE >> 16))
        cls.press(0)
        open(os.path.join(root, "dev", "dsp"), "wb").close()

        game_dir = cls.game_dir = os.path.join(cls.work, "orvandelle")
        os.makedirs(game_dir)
        host_game = os.path.join(HOST_BUILD, "game")
        for name in os.listdir(host_game):
            if name != "orvandelle":
                shutil.copy(os.path.join(host_game, name), game_dir)

        # The desktop's title pictures, as 5-6-5 words.
        script = os.path.join(cls.work, "title.script")
        with open(script, "w") as f:
            f.write("%d 0x00\n" % max(TITLE_UPDATES))
        shots = []
        for update in TITLE_UPDATES:
            shots += ["--shot", "%d:%s/%d.png" % (update, cls.work, update)]
        subprocess.run([os.path.join(HOST_BUILD, "orvandelle-trace")] + shots + [script],
                       cwd=host_game, check=True, stdout=subprocess.DEVNULL)
        cls.title = {rgb_to_565(read_png_rgb("%s/%d.png" % (cls.work, u))): u for u in TITLE_UPDATES}

        cls.strace = os.path.join(cls.work, "game.strace")
        cls.errors = open(cls.strace, "w")
        cls.game = subprocess.Popen(
            ["qemu-arm", "-cpu", "ti925t", "-L", root, "-strace", GAME], cwd=game_dir,
            env={"PATH": "/usr/bin:/bin", "LANG": "C"}, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=cls.errors)

    @classmethod
    def tearDownClass(cls):
        if cls.game.poll() is None:
            cls.game.kill()
            cls.game.wait()
        cls.errors.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def press(cls, word):
        with open(os.path.join(cls.root, "dev", "GPIO"), "r+b" if word else "wb") as f:
            f.write(struct.pack("<I", word))

    def shown_page(self):
        """The page the display registers name, as 5-6-5 words, and its
        address."""
        with open(os.path.join(self.root, "dev", "mem"), "rb") as f:
            f.seek(REGISTERS + STILL_IMAGE_EVEN_LOW)
            low, = struct.unpack("<H", f.read(2))
            f.seek(REGISTERS + STILL_IMAGE_EVEN_HIGH)
            high, = struct.unpack("<H", f.read(2))
            address = high << 16 | low
            if address == 0:
                return None, 0
            f.seek(address)
            return f.read(FRAMEBUFFER_PAGE), address

    def test_title_start_and_quit(self):
        # The title after the intro: one of the desktop's two pictures.
        wait_for("title picture of the desktop's on the shown page",
                 lambda: self.shown_page()[0] in self.title, self.game)

        # A starts a game: the cue plays, the title goes.
        self.press(GPIO_A)
        cue = self.start_cue()
        found = wait_for("start cue in the sound file", lambda: self.cue_in_sound(cue), self.game)
        self.press(0)
        wait_for("screen other than the title",
                 lambda: self.shown_page()[0] not in self.title and self.shown_page()[0] is not None,
                 self.game)
        self.assertGreater(found, 0)

        # L + R + stick click quits: back to the menu.
        self.press(GPIO_QUIT)
        self.game.wait(timeout=DEADLINE)
        self.assertEqual(self.game.returncode, 0)
        self.assertEqual(self.shown_page()[1], FIRST_PAGE, "the first page is not shown again")
        # qemu's -L root holds no menu to change to or start (it does not
        # reach chdir and execve), so the calls are read from the log, the
        # menu's last.
        self.errors.flush()
        with open(self.strace, errors="replace") as f:
            calls = [line for line in f if " chdir(" in line or " execve(" in line]
        self.assertEqual([c.split(" ", 1)[1].split(" = ")[0] for c in calls[-2:]],
                         ['chdir("/usr/gp2x")', 'execve("/usr/gp2x/gp2xmenu",{"/usr/gp2x/gp2xmenu",NULL})'])
        checked = subprocess.run([sys.executable, os.path.join(HERE, "console_elf.py"), "calls",
                                  self.strace, KERNEL_CALLS], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stderr)

    def start_cue(self):
        with wave.open(os.path.join(self.game_dir, "start.wav")) as w:
            self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (1, 2, MIX_RATE))
            frames = w.readframes(w.getnframes())
        return struct.unpack("<%dh" % (len(frames) // 2), frames)

    def cue_in_sound(self, cue):
        """The volume at which the cue's samples stand in the sound file
        (the mixer's rate; each sample on every channel, scaled as the mixer
        scales them), or 0 while they are not all there."""
        with open(os.path.join(self.root, "dev", "dsp"), "rb") as f:
            sound = f.read()
        frame = 2 * MIX_CHANNELS
        left = struct.unpack("<%dh" % (len(sound) // 2), sound[:len(sound) // frame * frame])[0::MIX_CHANNELS]
        start = next((i for i, s in enumerate(left) if s != 0), None)
        first = next((i for i, s in enumerate(cue) if s != 0), None)
        if start is None or len(left) - start < len(cue) - first:
            return 0
        def scaled(sample, volume):
            return int(sample * volume / 128)
        for volume in range(1, 129):
            if all(left[start + i] == scaled(cue[first + i], volume) for i in range(len(cue) - first)):
                return volume
        self.fail("the sound file's first sound is not the start cue at any volume")


def main():
    global GAME, HOST_BUILD
    if sys.argv[1:] == ["--help"]:
        print(__doc__.strip().split("\n\n", 1)[1])
        return 0
    if len(sys.argv) != 3 or sys.argv[1].startswith("-"):
        print("usage: stand_in_test.py GAME HOST_BUILD", file=sys.stderr)
        return 2
    GAME, HOST_BUILD = (os.path.abspath(a) for a in sys.argv[1:])
    result = unittest.main(argv=sys.argv[:1], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
