#!/usr/bin/env python3
"""The real orvandelle executable in a real X window, driven by real key presses.

Each test starts its own Xvfb, copies the game folder (executable and assets)
into a scratch folder, starts the game there with SDL's dummy audio driver,
finds its window by the caption, sends keys with xdotool and reads the window
back with xwd (ImageMagick reads the game's pictures).

The tests hold on a machine loaded many times over: every wait polls until
what it waits for shows, for up to a minute; a key is held until the game is
seen to act on it; X tools that meet a window going away are asked again.
Nothing is timed.

What the window shows is checked against the assets themselves: a sprite of
the sprite sheet must appear, pixel for pixel (within the 16-bit screen's
rounding), where the game places it, and the background picture must show
behind the play field. The title is also compared whole with the pictures the
headless trace tool draws for the same updates.

Every process started here is ended by its id when its test ends, whatever
the outcome; if this runner itself dies, the kernel ends them (parent-death
signal).

Usage: game_window_test.py --game-dir DIR [--trace-tool FILE] [--screenshots DIR]
                           [unittest args]
"""

import argparse
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import subprocess
import struct
import sys
import tempfile
import time
import unittest

GAME_DIR = None
TRACE_TOOL = None
# Screenshots that a failure message names are kept here.
SCREENSHOT_DIR = None

CAPTION = "Orvandelle"
# What X tools say when the window they ask about no longer exists, or is
# not mapped at the moment.
GONE = re.compile(r"BadWindow|BadDrawable|Bad Drawable|No such window|BadMatch")
SCREEN_W, SCREEN_H = 320, 240

# The game draws on a 16-bit screen: every colour of the assets loses its low
# bits (5 red, 6 green, 5 blue bits kept) before it reaches the window, which
# widens it again in its own way.
COLOUR_TOLERANCE = 10
# Sprites drawn later may cover a few pixels of a sprite (neighbouring digit
# glyphs overlap by one column), so a sprite counts as shown when this share
# of its opaque pixels is on screen.
SPRITE_SHARE = 0.85

# Every wait polls until what it waits for shows, and gives up only after
# this many seconds: on an idle machine the title's prompt shows 1.5 s after
# start-up and a window within a second, but a machine shared with other work
# (a load of 12 on 2 cores) can stall the game, Xvfb or a helper program for
# many seconds. An idle run is no slower: each wait ends as soon as it can.
WAIT = 60.0
# Between two looks at something that has not shown yet.
POLL_INTERVAL = 0.02

# The sprite sheet's rectangles (x, y, w, h) by name, read from the game's
# own table, and where the game puts them on the 320 x 240 screen.
SHEET_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "..", "..", "src", "objects", "SheetRect.h")


def read_sheet_rects(path):
    """Every SHEET_PICTURE(id, "name", x, y, w, h) line of the table."""
    pattern = re.compile(r'SHEET_PICTURE\((\w+), "([^"]+)", (\d+), (\d+), (\d+), (\d+)\)')
    with open(path, encoding="utf-8") as table:
        rects = {m.group(2): tuple(int(v) for v in m.group(3, 4, 5, 6))
                 for m in pattern.finditer(table.read())}
    if not rects:
        raise RuntimeError("no rectangles in " + path)
    return rects


RECTS = read_sheet_rects(SHEET_TABLE)
SHIP = RECTS["ship"]
SHIP_HOME_LEFT = 104            # centre (224, 460) in the doubled space
SHIP_ROW = 218
SHOT = RECTS["shot"]
INVADER_FRAMES = (RECTS["invader-march-0"], RECTS["invader-march-1"])
INVADER_ROWS_TOP = (113, 88, 63, 38)   # rows at y 250, 200, 150, 100, level 1
INVADER_FIRST_LEFT = 12                # column x 40 -> screen 20, minus 8
INVADER_SPACING = 20
# The formation marches one invader per update, 3 pixels a step: 5 steps
# right to the field's edge, 4 pixels down, 10 steps left, 4 down, and on. A
# column is searched for as far as it marches sideways (15 pixels either
# way, short of the next column 20 pixels off) and down its first five
# descents (short of the next row 25 pixels off): where it stands for about
# 30 s from the start of play, however late a busy machine takes its
# screenshot.
INVADER_MARCH_X = 15
INVADER_MARCH_DOWN = range(0, 21, 4)
PANEL_BACKDROP = (RECTS["panel"], (224, 0))
PANEL_LABELS = ((RECTS["label-score"], (240, 32)),
                (RECTS["label-high-score"], (240, 62)),
                (RECTS["label-graze"], (240, 92)),
                (RECTS["label-level"], (240, 122)))
SCORE_DIGITS_AT = [(240 + 8 * i, 41) for i in range(8)]
HIGH_DIGITS_AT = [(240 + 8 * i, 71) for i in range(8)]
GRAZE_FIRST_DIGIT_AT = (240, 101)
LEVEL_FIRST_DIGIT_AT = (240, 131)
TITLE_ITEMS = ((RECTS["title-logo"], (8, 8)),                # dropped in from above
               (RECTS["title-illustration"], (144, 40)),     # slid in from the right
               (RECTS["title-subtitle"], (16, 40)))          # shown when the intro ends
TITLE_PROMPT = (RECTS["title-prompt"], (32, 160))
# The background (256 x 256) is centred on the play field: screen x, y show
# its pixel x + 16, y + 8. Between the formation and the ship, early in a
# game, only the background (and the player's shot) is drawn.
BACKGROUND_OFFSET = (16, 8)
BACKGROUND_BAND = (0, 140, 224, 70)   # x, y, w, h on screen
# Replay updates whose title pictures show the prompt, and hide it.
TITLE_PROMPT_SHOWN_UPDATE = 100
TITLE_PROMPT_HIDDEN_UPDATE = 140


def digit_glyph(d):
    return RECTS["digit-%d" % d]


# ----------------------------------------------------------------- processes

def _die_with_parent():
    """Runs in the child before exec: end it if this runner goes away."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGKILL, 0, 0, 0)


class Processes:
    """The processes a test started; stop_all ends each by its id."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        proc = subprocess.Popen(args, preexec_fn=_die_with_parent, start_new_session=True, **kwargs)
        self.started.append(proc)
        return proc

    @staticmethod
    def stop(proc):
        if proc.poll() is None:
            os.kill(proc.pid, signal.SIGTERM)
            try:
                proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                os.kill(proc.pid, signal.SIGKILL)
                proc.wait()
        if proc.stderr:
            proc.stderr.close()

    def stop_all(self):
        for proc in reversed(self.started):
            self.stop(proc)
        self.started = []


def poll(what, check, timeout=WAIT):
    """Calls check until it answers something true, and answers that; fails
    naming what when timeout seconds pass first."""
    deadline = time.monotonic() + timeout
    while True:
        answer = check()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise AssertionError("%s: not within %.0f s" % (what, timeout))
        time.sleep(POLL_INTERVAL)


def waiting_call(pid):
    """The number of the system call that the main thread of process pid
    waits in, or None while it runs (or is gone)."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            first = f.read().split(" ", 1)[0].strip()
    except OSError:
        return None
    return int(first) if first.lstrip("-").isdigit() and int(first) >= 0 else None


_SLEEP_CALL = []


def sleep_call():
    """The system call a process sleeps in (nanosleep or clock_nanosleep, as
    the C library chooses), read from a sleeping sleep(1): so no table of
    call numbers per processor is needed."""
    if not _SLEEP_CALL:
        sleeper = subprocess.Popen(["sleep", "600"], preexec_fn=_die_with_parent)
        try:
            seen = []

            def settled():
                seen.append(waiting_call(sleeper.pid))
                return seen[-1] is not None and seen[-3:] == [seen[-1]] * 3

            poll("sleep(1) sleeping", settled)
            _SLEEP_CALL.append(seen[-1])
        finally:
            sleeper.kill()
            sleeper.wait()
    return _SLEEP_CALL[0]


def wait_until_in_frame_loop(proc, what):
    """Waits until the game proc is seen sleeping between two frames (its
    frame loop sleeps whenever it is ahead of the clock, most of every 16 ms
    on an idle machine): it has started and runs. Fails at once if it ends."""
    call = sleep_call()

    def sleeping():
        if proc.poll() is not None:
            raise AssertionError("%s: the game ended with status %s before its frame loop ran"
                                 % (what, proc.returncode))
        return waiting_call(proc.pid) == call

    poll("%s: the game sleeping between frames" % what, sleeping)


def session_members(sid):
    """Process ids whose session is sid (the game runs in a session of its own)."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        # Fields after the command name, which is in parentheses.
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[3]) == sid:
            members.append(int(entry))
    return members


# ----------------------------------------------------------------- pictures

class Picture:
    """An RGB picture, 3 bytes per pixel, rows top to bottom."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i], self.data[i + 1], self.data[i + 2]


def parse_ppm(data):
    """Reads a binary PPM (P6, 8 bits a channel), comments allowed."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + 3 * width * height]
    if len(pixels) != 3 * width * height:
        raise ValueError("PPM shorter than its size")
    return Picture(width, height, pixels)


def parse_xwd(data):
    """Reads an X window dump of a TrueColor or DirectColor window, 8 bits a
    colour in 32 bits a pixel (what xwd writes on a 24-bit Xvfb screen),
    without starting another program: a screenshot costs one xwd and no
    more, so that a busy machine still takes them often enough."""
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line, visual_class = fields[7], fields[11], fields[12], fields[13]
    masks, colours = fields[14:17], fields[19]
    true_colour, direct_colour = 4, 5
    if (version, pixmap_format, depth, bits_per_pixel) != (7, 2, 24, 32) or \
            visual_class not in (true_colour, direct_colour):
        raise ValueError("not a 24-bit TrueColor or DirectColor window dump: %s" % (fields[:14],))
    # Byte k (from the low end) of a pixel holds the colour whose mask is 0xFF << 8k.
    shifts = [{0xFF: 0, 0xFF00: 1, 0xFF0000: 2}.get(mask) for mask in masks]
    if None in shifts:
        raise ValueError("colour masks %s are not whole bytes" % (masks,))
    offsets = [k if byte_order == 0 else 3 - k for k in shifts]
    # A DirectColor window shows each colour's byte through its colour map,
    # which the dump carries (pixel, then red, green, blue in 16 bits).
    tables = [bytes(range(256))] * 3
    if visual_class == direct_colour and colours:
        tables = [bytearray(range(256)) for _ in range(3)]
        for i in range(colours):
            pixel, *rgb = struct.unpack(">I3H", data[header_size + 12 * i:header_size + 12 * i + 10])
            for table, mask, k, value in zip(tables, masks, shifts, rgb):
                table[(pixel & mask) >> (8 * k)] = value >> 8
    start = header_size + 12 * colours
    pixels = bytearray(3 * width * height)
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        if len(row) != 4 * width:
            raise ValueError("window dump shorter than its size")
        for channel, (offset, table) in enumerate(zip(offsets, tables)):
            pixels[3 * width * y + channel:3 * width * (y + 1):3] = row[offset::4].translate(table)
    return Picture(width, height, bytes(pixels))


def run(args, timeout=WAIT, **kwargs):
    """Runs a helper program to its end (killed at the timeout)."""
    done = subprocess.run(args, capture_output=True, timeout=timeout, preexec_fn=_die_with_parent, **kwargs)
    if done.returncode != 0:
        raise AssertionError("%s ended with status %d: %s"
                             % (" ".join(args), done.returncode, done.stderr.decode(errors="replace").strip()))
    return done


def load_picture(path):
    return parse_ppm(run(["convert", path, "-depth", "8", "ppm:-"]).stdout)


def close(a, b):
    return all(abs(p - q) <= COLOUR_TOLERANCE for p, q in zip(a, b))


def screen_colour(rgb):
    """The colour as the 16-bit screen keeps it."""
    r, g, b = rgb
    return r >> 3, g >> 2, b >> 3


TRANSPARENT = screen_colour((128, 128, 128))


class Sprite:
    """The opaque pixels of one sprite-sheet rectangle: grey (128, 128, 128)
    is the sheet's transparent colour, as the screen's 16 bits see it."""

    def __init__(self, sheet, rect):
        sx, sy, w, h = rect
        self.rect = rect
        self.pixels = [(dx, dy, sheet.pixel(sx + dx, sy + dy))
                       for dy in range(h) for dx in range(w)
                       if screen_colour(sheet.pixel(sx + dx, sy + dy)) != TRANSPARENT]

    def share_on(self, shot, x, y):
        """Share of the opaque pixels that the screenshot shows at (x, y);
        pixels that fall off the screen are not counted."""
        inside = matched = 0
        for dx, dy, rgb in self.pixels:
            px, py = x + dx, y + dy
            if 0 <= px < shot.width and 0 <= py < shot.height:
                inside += 1
                if close(shot.pixel(px, py), rgb):
                    matched += 1
        return matched / inside if inside else 0.0

    def shown_at(self, shot, x, y):
        # share_on, stopping at the first mismatch too many.
        allowed = int((1 - SPRITE_SHARE) * len(self.pixels))
        inside = misses = 0
        for dx, dy, rgb in self.pixels:
            px, py = x + dx, y + dy
            if 0 <= px < shot.width and 0 <= py < shot.height:
                inside += 1
                if not close(shot.pixel(px, py), rgb):
                    misses += 1
                    if misses > allowed:
                        return False
        return inside > 0 and (inside - misses) / inside >= SPRITE_SHARE

    def find_in_row(self, shot, y, x_from, x_to):
        """Left edges in x_from..x_to (inclusive) where the sprite shows at row y."""
        return [x for x in range(max(0, x_from), min(shot.width - 1, x_to) + 1) if self.shown_at(shot, x, y)]

    def best_in_row(self, shot, y, x_from, x_to):
        """The left edge in x_from..x_to where most of the sprite shows at row
        y, or None where it shows nowhere. (A sprite of flat colour also shows
        mostly when shifted by a pixel; it shows whole only in its place.)"""
        shares = [(self.share_on(shot, x, y), x) for x in self.find_in_row(shot, y, x_from, x_to)]
        return max(shares)[1] if shares else None


# ----------------------------------------------------------------- X display

class XDisplay:
    """An Xvfb server on a display it picks itself (-displayfd)."""

    def __init__(self, processes):
        read_end, write_end = os.pipe()
        try:
            try:
                self.proc = processes.start(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            except OSError as error:
                raise AssertionError("Xvfb cannot start: %s (tools/setup.sh installs xvfb)" % error)
            os.close(write_end)
            write_end = -1
            # Xvfb writes the number, then a line end, once it accepts clients;
            # it dies if the pipe is closed before the line end.
            text = b""
            deadline = time.monotonic() + WAIT
            while not text.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
                chunk = os.read(read_end, 64) if ready else b""
                if not chunk:
                    break
                text += chunk
            number = text.decode().strip() if text.endswith(b"\n") else ""
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        if not number:
            if self.proc.poll() is None:
                os.kill(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
            message = self.proc.stderr.read().decode(errors="replace").strip()
            raise AssertionError("Xvfb cannot start: %s" % (message or "no display within %.0f s" % WAIT))
        self.name = ":" + number

    def env(self, extra=None):
        env = {k: v for k, v in os.environ.items() if not k.startswith("SDL")}
        env["DISPLAY"] = self.name
        if extra:
            env.update(extra)
        return env

    def tool(self, *args):
        return run(list(args), env=self.env()).stdout.decode().strip()

    def ask(self, *args, raw=False):
        """Runs an X tool about a window; answers its output (bytes if raw),
        or None if the window went away or was unmapped meanwhile (the tool
        fails on the X error)."""
        done = subprocess.run(list(args), capture_output=True, timeout=WAIT, preexec_fn=_die_with_parent,
                              env=self.env())
        if done.returncode == 0:
            return done.stdout if raw else done.stdout.decode().strip()
        if GONE.search(done.stderr.decode(errors="replace")):
            return None
        raise AssertionError("%s ended with status %d: %s"
                             % (" ".join(args), done.returncode, done.stderr.decode(errors="replace").strip()))

    def search(self, name):
        """Ids of the windows named exactly name. xdotool reads the name of
        every window in turn and dies on one that is destroyed meanwhile
        (SDL's short-lived probe windows, a window manager's frames): the
        search is then made again."""
        def windows():
            done = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(name)], capture_output=True,
                                  timeout=WAIT, preexec_fn=_die_with_parent, env=self.env())
            err = done.stderr.decode(errors="replace")
            if GONE.search(err):
                return None
            # Status 1 and nothing said: no window matches.
            if done.returncode not in (0, 1) or err.strip():
                raise AssertionError("xdotool search ended with status %d: %s" % (done.returncode, err.strip()))
            return [int(w) for w in done.stdout.split()]

        found = []
        poll("a search for windows named %r that no window's going away broke" % name,
             lambda: found.append(windows()) or found[-1] is not None)
        return found[-1]

    def send_close_request(self, window):
        """What a window manager's close button sends: a WM_DELETE_WINDOW
        client message. (xdotool windowclose destroys the window instead,
        which SDL takes as a fatal X error, not as a quit request.)"""
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.POINTER(_XEvent)]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = xlib.XOpenDisplay(self.name.encode())
        if not display:
            raise AssertionError("cannot open display %s" % self.name)
        try:
            event = _XEvent()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = window
            event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            if not xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
                raise AssertionError("XSendEvent refused the close request")
            xlib.XFlush(display)
        finally:
            xlib.XCloseDisplay(display)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


# ----------------------------------------------------------------- the game

class Game:
    """One run of the real executable in its own copy of the game folder."""

    def __init__(self, test, display, processes, remove=(), env=None, cwd=None, args=()):
        """Starts the game from its folder, as the launcher does, or from
        cwd, a folder of the test's, by its full path, with args."""
        self.test = test
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="orvandelle-e2e-")
        test.addCleanup(shutil.rmtree, self.folder, True)
        shutil.copytree(GAME_DIR, self.folder, dirs_exist_ok=True)
        for name in remove:
            path = os.path.join(self.folder, name)
            test.assertTrue(os.path.exists(path), "the game folder has no %s to remove" % name)
            os.remove(path)
        self.log = open(os.path.join(self.folder, "game.log"), "w+b")
        test.addCleanup(self.log.close)
        game_env = {"SDL_VIDEODRIVER": "x11", "SDL_AUDIODRIVER": "dummy"}
        game_env.update(env or {})
        self.proc = processes.start([os.path.join(self.folder, "orvandelle")] + list(args), cwd=cwd or self.folder,
                                    env=display.env(game_env), stdout=self.log, stderr=subprocess.STDOUT)
        test.addCleanup(processes.stop, self.proc)
        self.window = self._find_window()

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def check_running(self):
        if self.proc.poll() is not None:
            raise AssertionError("the game ended with status %s; output:\n%s" % (self.proc.returncode, self.output()))

    def _find_window(self):
        """The game's window once it is mapped, with the keyboard's focus.
        Until then windows come and go (SDL's probes; the game's own window
        is mapped, unmapped and mapped again as SDL sets it up): each look
        starts with a new search."""
        def mapped():
            self.check_running()
            ours = [w for w in self.display.search(CAPTION)
                    if self.display.ask("xdotool", "getwindowpid", str(w)) == str(self.proc.pid)]
            self.test.assertLessEqual(len(ours), 1, "windows named %r of pid %d: %s"
                                      % (CAPTION, self.proc.pid, ours))
            return ours and self.viewable(ours[0]) and ours[0]

        self.window = poll("a mapped window named %r" % CAPTION, mapped)
        self.focus()
        return self.window

    def viewable(self, window=None):
        return "IsViewable" in (self.display.ask("xwininfo", "-id", str(window or self.window)) or "")

    def focus(self):
        """Gives the window the keyboard's focus, and waits until it has it.
        Done before every key: a window that is unmapped (as SDL does once
        while it sets the window up) loses the focus, and gets it back only
        from a window manager, if there is one."""
        def focused():
            self.check_running()
            if not self.viewable() or self.display.ask("xdotool", "windowfocus", str(self.window)) is None:
                return False
            return self.display.ask("xdotool", "getwindowfocus", "-f") == str(self.window)

        poll("the keyboard's focus on the game's window", focused)

    def wait_until_in_frame_loop(self):
        wait_until_in_frame_loop(self.proc, "the game in its window")

    def size(self):
        """The window's width and height; None if it is gone."""
        shell = self.display.ask("xdotool", "getwindowgeometry", "--shell", str(self.window))
        if shell is None:
            return None
        info = dict(line.split("=", 1) for line in shell.split())
        return int(info["WIDTH"]), int(info["HEIGHT"])

    def wait_for_size(self, size, after):
        """Waits until the window is size (width, height): a window manager
        carries a change out in its own time."""
        seen = []
        try:
            poll("window size", lambda: seen.append(self.size()) or seen[-1] == size)
            return
        except AssertionError:
            pass
        self.test.fail("after %s: window %s, not %s; output:\n%s" % (after, seen[-1], size, self.output()))

    def screenshot(self):
        def dump():
            self.check_running()
            return self.display.ask("xwd", "-silent", "-id", str(self.window), raw=True)

        return parse_xwd(poll("a dump of the game's mapped window", dump))

    def keep(self, shot, name):
        """Saves a screenshot for a failure report; answers its path."""
        os.makedirs(SCREENSHOT_DIR, exist_ok=True)
        path = os.path.join(SCREENSHOT_DIR, "%s-%s.png" % (self.test.id().rsplit(".", 1)[-1], name))
        header = b"P6\n%d %d\n255\n" % (shot.width, shot.height)
        run(["convert", "ppm:-", path], input=header + shot.data)
        return path

    def press(self, key):
        """Presses and lets go of key at once: for keys the game acts on
        from the press itself (quitting, fullscreen), however late it reads
        its keyboard."""
        self.focus()
        self.display.tool("xdotool", "key", key)

    def hold_until(self, key, what, check):
        """Holds key down until a screenshot shows what (check(shot) holds),
        then lets it go; answers that screenshot. The game reads the keyboard
        once an update, and a press that goes down and up between two reads
        is never seen: held until it shows, it is seen however late."""
        self.focus()
        self.display.tool("xdotool", "keydown", key)
        try:
            return self.wait_for(what, check)
        finally:
            self.display.tool("xdotool", "keyup", key)

    def press_until(self, key, what, check):
        """Presses key again and again, with a screenshot taken while it is
        down, until one shows what: for an effect that lasts a moment (a shot
        in flight for about a second), which a single press may show only
        between two screenshots of a busy machine."""
        def pressed():
            self.display.tool("xdotool", "keydown", key)
            try:
                return self.screenshot()
            finally:
                self.display.tool("xdotool", "keyup", key)

        self.focus()
        return self.wait_for(what, check, take=pressed)

    def wait_for(self, what, check, take=None, timeout=WAIT):
        """Takes screenshots (or take()) until check(shot) holds and answers
        that one; fails naming what, and the last screenshot kept, after
        timeout seconds (WAIT unless given)."""
        take = take or self.screenshot
        deadline = time.monotonic() + timeout
        while True:
            shot = take()
            if check(shot):
                return shot
            if time.monotonic() > deadline:
                self.test.fail("%s: not seen within %.0f s (last screenshot %s)"
                               % (what, timeout, self.keep(shot, "last")))
            time.sleep(POLL_INTERVAL)

    def assert_ends_cleanly(self, how):
        try:
            status = self.proc.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            os.kill(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
            self.test.fail("%s: the game still ran %.0f s later" % (how, WAIT))
        self.test.assertEqual(status, 0, "%s: exit status; output:\n%s" % (how, self.output()))
        # What the game started ends with it, and the X server destroys its
        # window once it has seen the game's connection close: both in their
        # own time.
        poll("%s: the processes of the game's session ending" % how, lambda: session_members(self.proc.pid) == [])
        poll("%s: the window named %r going away" % (how, CAPTION), lambda: self.display.search(CAPTION) == [])


class GameTest(unittest.TestCase):
    def setUp(self):
        self.processes = Processes()
        self.addCleanup(self.processes.stop_all)
        self.display = XDisplay(self.processes)

    def start_game(self, **kwargs):
        return Game(self, self.display, self.processes, **kwargs)


# ----------------------------------------------------------------- window and quitting

class WindowTest(GameTest):
    def test_window_is_320_by_240_and_scales_with_the_compat_setting(self):
        game = self.start_game()
        game.wait_for_size((SCREEN_W, SCREEN_H), "start-up")
        shot = game.screenshot()
        self.assertEqual((shot.width, shot.height), (SCREEN_W, SCREEN_H))
        game.press("Escape")
        game.assert_ends_cleanly("Escape")

        game = self.start_game(env={"SDL12COMPAT_WINDOW_SCALING": "2"})
        game.wait_for_size((2 * SCREEN_W, 2 * SCREEN_H), "start-up with the window scaled")
        game.press("Escape")
        game.assert_ends_cleanly("Escape with the window scaled")

    def test_quit_keys_and_close_button_end_the_game_with_status_0(self):
        for how in ("Escape", "q", "close button"):
            with self.subTest(how=how):
                game = self.start_game()
                # Quitting is not only a start-up path: the frame loop runs first.
                game.wait_until_in_frame_loop()
                if how == "close button":
                    self.display.send_close_request(game.window)
                else:
                    game.press(how)
                game.assert_ends_cleanly(how)

    def test_f11_and_alt_enter_switch_fullscreen_on_and_off(self):
        # A desktop's window manager carries the request out: openbox, as
        # any desktop's would.
        self.processes.start(["openbox", "--sm-disable"], env=self.display.env(),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll("openbox running", lambda: "window id" in self.display.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        game = self.start_game()
        root = self.display.tool("xdotool", "getdisplaygeometry").split()
        full = (int(root[0]), int(root[1]))

        for keys in ("F11", "alt+Return"):
            with self.subTest(keys=keys):
                game.wait_for_size((SCREEN_W, SCREEN_H), "start-up")
                game.press(keys)
                game.wait_for_size(full, keys)
                game.press(keys)
                game.wait_for_size((SCREEN_W, SCREEN_H), keys + " again")
        # The game went on all along; Enter alone changes nothing. The game
        # reads its keys in order, so F11 after Enter shows it: had Enter
        # switched too, F11 would switch back, and the second F11 would leave
        # the window full.
        game.press("Return")
        game.press("F11")
        game.wait_for_size(full, "Return, then F11")
        game.press("F11")
        game.wait_for_size((SCREEN_W, SCREEN_H), "Return, then F11 twice")
        game.press("Escape")
        game.assert_ends_cleanly("Escape after fullscreen")


# ----------------------------------------------------------------- start-up and its errors

class StartTest(GameTest):
    def run_to_end(self, args=(), env=None, unset=()):
        """Runs the game from its build folder until it ends by itself;
        answers its status and what it wrote on standard output and error."""
        game_env = self.display.env({"SDL_AUDIODRIVER": "dummy"})
        game_env.update(env or {})
        for name in unset:
            game_env.pop(name, None)
        proc = self.processes.start([os.path.join(GAME_DIR, "orvandelle")] + list(args), cwd=GAME_DIR,
                                    env=game_env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            out, err = proc.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.fail("orvandelle %s still ran after %.0f s" % (" ".join(args), WAIT))
        return proc.returncode, out.decode(errors="replace"), err.decode(errors="replace")

    def assert_no_window(self):
        self.assertEqual(self.display.search(CAPTION), [], "a window named %r opened" % CAPTION)

    def test_help_and_bad_arguments_open_no_window(self):
        status, out, err = self.run_to_end(["--help"])
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.startswith("usage: orvandelle"), out)
        for what in ("F11", "z, Space or x", "A or B fires", "SDL12COMPAT_USE_GAME_CONTROLLERS"):
            self.assertIn(what, out)
        for args in (["--fullscreen"], ["-h"], ["--help", "now"]):
            with self.subTest(args=args):
                status, out, err = self.run_to_end(args)
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn("unknown argument '%s'" % args[-1], err)
        self.assert_no_window()

    def test_no_display_is_refused_at_once(self):
        status, out, err = self.run_to_end(unset=("DISPLAY", "WAYLAND_DISPLAY"))
        self.assertEqual(status, 1, err)
        self.assertIn("orvandelle: no display", err)
        self.assertIn("'offscreen'", err)

    def test_an_invisible_driver_asked_for_is_used(self):
        # Asked for by name, the dummy driver is the user's choice: the game
        # runs, unseen, until it is told to end (in play SIGTERM quits as the
        # quit key does; while the game still starts, it ends it at once).
        game_env = self.display.env({"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
        proc = self.processes.start([os.path.join(GAME_DIR, "orvandelle")], cwd=GAME_DIR, env=game_env,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        wait_until_in_frame_loop(proc, "the dummy driver")
        os.kill(proc.pid, signal.SIGTERM)
        out, err = proc.communicate(timeout=WAIT)
        self.assertEqual(proc.returncode, 0, err)
        self.assertEqual(err, b"")

    def test_a_screen_that_cannot_open_ends_with_status_1(self):
        # SDL 2's X11 driver cannot create a window with a visual the X
        # server does not have.
        status, out, err = self.run_to_end(env={"SDL_VIDEODRIVER": "x11",
                                                "SDL_VIDEO_X11_WINDOW_VISUALID": "0xdead"})
        self.assertEqual(status, 1, err)
        self.assertIn("orvandelle: cannot open the 320 x 240 screen: ", err)
        self.assert_no_window()

    def test_started_from_another_folder_names_the_pictures_it_misses(self):
        elsewhere = tempfile.mkdtemp(prefix="orvandelle-e2e-elsewhere-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        game = self.start_game(cwd=elsewhere)
        # It runs on, in a black window, until the player quits.
        game.wait_until_in_frame_loop()
        game.press("Escape")
        game.assert_ends_cleanly("Escape without any asset")
        lines = game.output().splitlines()
        folder = os.path.realpath(elsewhere)
        for picture in ("texture1.png", "background.png"):
            said = [line for line in lines if picture in line]
            self.assertEqual(len(said), 1, game.output())
            self.assertIn("orvandelle: cannot load %s from %s " % (picture, folder), said[0])
            self.assertIn("start the game from the folder that holds its files, or through its launcher",
                          said[0])


# ----------------------------------------------------------------- what the player sees

class Assets:
    def __init__(self, folder):
        for name in ("texture1.png", "background.png"):
            if not os.path.exists(os.path.join(folder, name)):
                raise AssertionError("%s has no %s: build the game-assets target" % (folder, name))
        sheet = load_picture(os.path.join(folder, "texture1.png"))
        self.background = load_picture(os.path.join(folder, "background.png"))
        self.ship = Sprite(sheet, SHIP)
        self.shot = Sprite(sheet, SHOT)
        self.invaders = [Sprite(sheet, rect) for rect in INVADER_FRAMES]
        self.backdrop = Sprite(sheet, PANEL_BACKDROP[0])
        self.labels = [(Sprite(sheet, rect), at) for rect, at in PANEL_LABELS]
        self.digits = [Sprite(sheet, digit_glyph(d)) for d in range(10)]
        self.title = [(Sprite(sheet, rect), at) for rect, at in TITLE_ITEMS]
        self.prompt = (Sprite(sheet, TITLE_PROMPT[0]), TITLE_PROMPT[1])
        for sprite in [self.ship, self.shot, self.backdrop, self.prompt[0]] + self.invaders + self.digits:
            if len(sprite.pixels) < 8:
                raise AssertionError("sprite %s of texture1.png is (nearly) all transparent" % (sprite.rect,))
        # Screen pixels of the band whose background is not black: the screen
        # is cleared to black, so only these tell the background from none.
        x0, y0, w, h = BACKGROUND_BAND
        bx, by = BACKGROUND_OFFSET
        self.background_band = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                                if max(self.background.pixel(x + bx, y + by)) > COLOUR_TOLERANCE]
        if len(self.background_band) < w * h // 20:
            raise AssertionError("background.png is nearly black where the play field shows it")


class PlayTest(GameTest):
    @classmethod
    def setUpClass(cls):
        cls.assets = Assets(GAME_DIR)

    # -- checks on one screenshot, each answering a list of what is missing

    def title_missing(self, shot, with_prompt):
        missing = ["title picture %s at %s" % (sprite.rect, at)
                   for sprite, at in self.assets.title if not sprite.shown_at(shot, *at)]
        sprite, at = self.assets.prompt
        if with_prompt and not sprite.shown_at(shot, *at):
            missing.append("prompt %s at %s" % (sprite.rect, at))
        return missing

    def formation_missing(self, shot):
        missing = []
        for row, top in enumerate(INVADER_ROWS_TOP):
            for column in range(10):
                left = INVADER_FIRST_LEFT + INVADER_SPACING * column
                if not any(sprite.find_in_row(shot, top + down, left - INVADER_MARCH_X, left + INVADER_MARCH_X)
                           for down in INVADER_MARCH_DOWN for sprite in self.assets.invaders):
                    missing.append("invader row %d column %d" % (row, column))
        return missing

    def play_shown(self, shot):
        # The panel is drawn from the first update of play on, with the
        # formation; a label of it is quick to look for.
        sprite, at = self.assets.labels[0]
        return sprite.shown_at(shot, *at)

    def panel_missing(self, shot, level=1):
        a = self.assets
        missing = []
        if not a.backdrop.share_on(shot, *PANEL_BACKDROP[1]) >= 0.75:
            missing.append("panel backdrop")
        missing += ["panel label %s" % (sprite.rect,) for sprite, at in a.labels if not sprite.shown_at(shot, *at)]
        zeros = [("score", at) for at in SCORE_DIGITS_AT] + [("high score", at) for at in HIGH_DIGITS_AT]
        zeros.append(("grazes", GRAZE_FIRST_DIGIT_AT))
        missing += ["%s digit 0 at %s" % (what, at) for what, at in zeros if not a.digits[0].shown_at(shot, *at)]
        if not a.digits[level].shown_at(shot, *LEVEL_FIRST_DIGIT_AT):
            missing.append("level digit %d" % level)
        return missing

    def background_share(self, shot):
        """Share of the background's visible pixels in the band between the
        formation and the ship that the screenshot shows."""
        bx, by = BACKGROUND_OFFSET
        matched = sum(close(shot.pixel(x, y), self.assets.background.pixel(x + bx, y + by))
                      for x, y in self.assets.background_band)
        return matched / len(self.assets.background_band)

    def ship_left_edge(self, shot):
        return self.assets.ship.best_in_row(shot, SHIP_ROW, 0, 224 - 16)

    def shot_shown(self, shot, ship_left):
        # The shot starts at the ship's centre: its left edge is 4 pixels right of the ship's.
        x = ship_left + 4
        return any(self.assets.shot.shown_at(shot, x, y) for y in range(0, SHIP_ROW))

    # -- scenario steps

    def reach_title_prompt(self, game):
        # The intro takes 93 updates (1.5 s), and the prompt then blinks, 30
        # updates shown and 30 hidden.
        return game.wait_for("the title with its prompt", lambda s: not self.title_missing(s, True))

    def start_play(self, game):
        """Starts a game from the title; answers the first screenshot of
        play, with the formation in it."""
        # Held until play shows (92 updates after the press): the title takes
        # the press whenever it reads the keyboard, and a fire button held
        # since the title fires nothing in play.
        play = game.hold_until("z", "the play field after the start press", self.play_shown)
        self.assert_none_missing(game, play, self.formation_missing(play), "formation")
        return play

    def expect(self, ok, game, shot, name, message):
        """Fails with message, naming a kept copy of the screenshot, unless ok."""
        if not ok:
            self.fail("%s (screenshot %s)" % (message, game.keep(shot, name)))

    def assert_none_missing(self, game, shot, missing, what):
        self.expect(not missing, game, shot, what, "%s: missing %s" % (what, ", ".join(missing)))

    def test_title_then_play_ship_and_shot(self):
        game = self.start_game()
        title = self.reach_title_prompt(game)
        # The checks below can fail: on the title no formation, panel or ship is drawn.
        self.assertNotEqual(self.formation_missing(title), [], "formation check passes on the title")
        self.assertNotEqual(self.panel_missing(title), [], "panel check passes on the title")
        self.assertIsNone(self.ship_left_edge(title), "ship found on the title")

        play = self.start_play(game)
        self.assert_none_missing(game, play, self.panel_missing(play), "panel")
        share = self.background_share(play)
        self.expect(share >= 0.95, game, play, "background", "background behind the play field: %.2f" % share)
        self.assertLess(self.background_share(title), 0.5, "background check passes on the title")
        home = self.ship_left_edge(play)
        self.expect(home == SHIP_HOME_LEFT, game, play, "ship", "ship's left edge at %s, not at home" % home)
        self.assertFalse(self.shot_shown(play, SHIP_HOME_LEFT), "a shot before any fire press")

        def left_of_home(shot):
            left = self.ship_left_edge(shot)
            return left is not None and left < SHIP_HOME_LEFT

        game.hold_until("Left", "the ship left of its home, Left held", left_of_home)

        # The ship stands still from the update that reads Left let go, which
        # comes no later than the one that reads the fire press: the shot
        # starts where the same screenshot shows the ship.
        def shot_above_ship(shot):
            left = self.ship_left_edge(shot)
            return left is not None and self.shot_shown(shot, left)

        game.press_until("z", "the shot above the ship", shot_above_ship)

        game.press("Escape")
        game.assert_ends_cleanly("Escape during play")

    def test_title_matches_the_replay_pictures(self):
        if not TRACE_TOOL or not os.path.exists(TRACE_TOOL):
            self.fail("the trace tool orvandelle-trace is not part of this build (%r)" % TRACE_TOOL)
        folder = tempfile.mkdtemp(prefix="orvandelle-e2e-trace-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(GAME_DIR, folder, dirs_exist_ok=True)
        with open(os.path.join(folder, "idle.txt"), "w") as f:
            f.write("# no button all along\n1 0\n")
        shots = {"shown": TITLE_PROMPT_SHOWN_UPDATE, "hidden": TITLE_PROMPT_HIDDEN_UPDATE}
        args = [TRACE_TOOL, "--ticks", str(max(shots.values()))]
        for name, tick in shots.items():
            args += ["--shot", "%d:%s.png" % (tick, name)]
        run(args + ["idle.txt"], cwd=folder,
            env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
        pictures = {name: load_picture(os.path.join(folder, name + ".png")) for name in shots}
        sprite, at = self.assets.prompt
        self.assertTrue(sprite.shown_at(pictures["shown"], *at), "replay picture without the prompt")
        self.assertFalse(sprite.shown_at(pictures["hidden"], *at), "replay picture with the prompt")

        def share_like(shot, picture):
            same = sum(close(shot.data[i:i + 3], picture.data[i:i + 3]) for i in range(0, len(shot.data), 3))
            return same / (shot.width * shot.height)

        game = self.start_game()
        seen = set()

        def both_seen(shot):
            # Compared from the end of the intro on (the title's pictures at
            # rest, the subtitle shown).
            if not self.title_missing(shot, False):
                for name, picture in pictures.items():
                    if share_like(shot, picture) >= 0.995:
                        seen.add(name)
            return len(seen) == 2

        # The prompt blinks every 30 updates: both pictures show within a
        # second of the intro's end on an idle machine.
        game.wait_for("the replay's title pictures, with and without the prompt", both_seen)
        game.press("q")
        game.assert_ends_cleanly("q on the title")

    def test_plays_without_sound_list_and_background(self):
        game = self.start_game(remove=("sounddat.lst", "background.png"))
        self.reach_title_prompt(game)
        play = self.start_play(game)
        self.assert_none_missing(game, play, self.panel_missing(play), "panel without background")
        self.assertEqual(self.ship_left_edge(play), SHIP_HOME_LEFT, "ship without background")
        # Nothing is drawn where the background would be: the screen stays black.
        band = self.assets.background_band
        black = sum(play.pixel(x, y) == (0, 0, 0) for x, y in band)
        self.expect(black / len(band) >= 0.95, game, play, "no-background", "play field not black behind")
        game.press("Escape")
        game.assert_ends_cleanly("Escape without sound list and background")
        said = [line for line in game.output().splitlines() if line.startswith("orvandelle: ")]
        self.assertEqual(len(said), 1, game.output())
        self.assertIn("cannot load background.png from %s " % os.path.realpath(game.folder), said[0])


def main():
    global GAME_DIR, TRACE_TOOL, SCREENSHOT_DIR
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--trace-tool", default="")
    parser.add_argument("--screenshots", default=os.path.join(tempfile.gettempdir(), "orvandelle-e2e-screenshots"))
    args, rest = parser.parse_known_args()
    GAME_DIR = os.path.abspath(args.game_dir)
    SCREENSHOT_DIR = os.path.abspath(args.screenshots)
    TRACE_TOOL = os.path.abspath(args.trace_tool) if args.trace_tool else ""
    # A terminating runner (ctest's timeout) still runs every cleanup.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
