#!/usr/bin/env python3
"""What the handhelds' screens get from sdl12-compat with the launcher's
scaling setting: the desktop game (the same sdl12-compat on SDL2, whose
renderer scales the 320 x 240 picture as a handheld's does) fullscreen on
an X server of each screen's size, under a window manager that carries the
request out, with SDL12COMPAT_SCALE_METHOD as packaging/handheld/Orvandelle.sh
sets it.

For each screen the picture (the screen less its black borders) must keep
its shape: the largest size of 320 x 240 times one scale that fits, in the
middle. Where the scale is 2 or more its pixels must be sharp: nearest
scaling repeats whole columns and rows of the game's picture, so the
picture has at most 320 runs of equal neighbouring columns and 240 of rows,
where a smoothing filter makes almost every column and row differ from the
next. The picture judged is the first of the right box with the title's
colours (a flat frame, the title fading in, has few runs either way). At
480 x 320 (scale 1.33) a smoothed picture has fewer runs than that too (the
game's dark, even backdrop), so there the count is shown, not judged.

  screens_test.py GAME_DIR [WxH...]   (default: 480x320 640x480 720x720 1280x720)

GAME_DIR is the desktop build's game folder. Every wait polls up to a
generous deadline; nothing is timed.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCREENS = ("480x320", "640x480", "720x720", "1280x720")
GAME_W, GAME_H = 320, 240
DEADLINE = 60
# The title's picture has some 90 colours; fading in, fewer.
RICH_COLOURS = 40


def launcher_scale_method():
    with open(os.path.join(SOURCE, "packaging", "handheld", "Orvandelle.sh")) as f:
        found = re.search(r'SDL12COMPAT_SCALE_METHOD="\$\{SDL12COMPAT_SCALE_METHOD:-(\w+)\}"', f.read())
    if not found:
        raise AssertionError("Orvandelle.sh sets no SDL12COMPAT_SCALE_METHOD")
    return found.group(1)


def poll(what, attempt):
    deadline = time.monotonic() + DEADLINE
    while True:
        result = attempt()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"no {what} within {DEADLINE} s")
        time.sleep(0.3)


def ask(env, *args):
    """An X tool's output, or None when it failed or did not answer in
    time."""
    try:
        done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout if done.returncode == 0 else None


def expected_box(width, height):
    scale = min(width / GAME_W, height / GAME_H)
    w, h = int(GAME_W * scale), int(GAME_H * scale)
    return (width - w) // 2, (height - h) // 2, w, h


def screen_pixels(env, width, height):
    dump = subprocess.run(["xwd", "-root", "-silent"], env=env, capture_output=True, check=True).stdout
    raw = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=dump, capture_output=True,
                         check=True).stdout
    stride = width * 3
    return [raw[y * stride:(y + 1) * stride] for y in range(height)]


def picture_box(rows):
    """The smallest box holding every pixel that is not black."""
    black = bytes(3)
    lit_rows = [y for y, row in enumerate(rows) if row.strip(b"\0")]
    if not lit_rows:
        return None
    columns = [x for x in range(len(rows[0]) // 3) if any(row[3 * x:3 * x + 3] != black for row in rows)]
    return columns[0], lit_rows[0], columns[-1] - columns[0] + 1, lit_rows[-1] - lit_rows[0] + 1


def runs(lines):
    return 1 + sum(1 for a, b in zip(lines, lines[1:]) if a != b)


def measure(game_dir, size, method, scratch):
    width, height = map(int, size.split("x"))
    processes = []
    try:
        read_end, write_end = os.pipe()
        processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.close(write_end)
        with os.fdopen(read_end) as f:
            display = f.readline().strip()
        if not display:
            raise AssertionError("Xvfb gave no display")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": scratch, "DISPLAY": ":" + display,
               "SDL_AUDIODRIVER": "dummy", "SDL12COMPAT_SCALE_METHOD": method}
        processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        poll("window manager", lambda: "window id" in (ask(env, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK") or ""))
        game = subprocess.Popen([os.path.join(game_dir, "orvandelle")], cwd=game_dir, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(game)
        window = poll("game window", lambda: (ask(env, "xdotool", "search", "--onlyvisible", "--pid", str(game.pid))
                                              or "").split())
        wanted = expected_box(width, height)

        # One F11, once the window has the focus: the game reads it however
        # late (a second press would switch back).
        poll("focus on the game", lambda: ask(env, "xdotool", "windowfocus", "--sync", window[0]) is not None)
        if ask(env, "xdotool", "key", "F11") is None:
            raise AssertionError("xdotool cannot press F11")
        poll(f"fullscreen window of {size}",
             lambda: f"Geometry: {size}" in (ask(env, "xdotool", "getwindowgeometry", window[0]) or ""))

        x, y, w, h = wanted
        judged = w >= 2 * GAME_W
        last = {}

        def fullscreen_picture():
            # A picture of that box with the title's colours: frames caught
            # while the window changes size, or while the title fades in
            # (flat either way), are shot again.
            rows = screen_pixels(env, width, height)
            last["box"] = picture_box(rows)
            if last["box"] != wanted:
                return None
            picture = [row[3 * x:3 * (x + w)] for row in rows[y:y + h]]
            colours = {row[i:i + 3] for row in picture for i in range(0, 3 * w, 3)}
            last["colours"] = len(colours)
            return picture if len(colours) >= RICH_COLOURS else None
        try:
            picture = poll(f"picture of {w} x {h} at {x}, {y} with {RICH_COLOURS} colours or more",
                           fullscreen_picture)
        except AssertionError as error:
            raise AssertionError(f"{error}: the picture's box was {last.get('box')}, "
                                 f"{last.get('colours')} colours")
        columns = [b"".join(row[3 * c:3 * c + 3] for row in picture) for c in range(w)]
        column_runs, row_runs = runs(columns), runs(picture)
        if judged and (column_runs > GAME_W or row_runs > GAME_H):
            raise AssertionError(f"{column_runs} runs of columns and {row_runs} of rows, more than "
                                 f"{GAME_W} and {GAME_H}: pixels blended, not repeated")
        print(f"screens_test: {size}: the picture {w} x {h} at {x}, {y} (scale {w / GAME_W:g}), "
              f"{column_runs} runs of columns, {row_runs} of rows")
        return []
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def main(argv):
    usage = "usage: screens_test.py GAME_DIR [WxH...]"
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(usage)
        return 0
    sizes = argv[2:] or list(SCREENS)
    if len(argv) < 2 or not os.path.isfile(os.path.join(argv[1], "orvandelle")) or \
            not all(re.fullmatch(r"\d+x\d+", s) for s in sizes):
        print(usage, file=sys.stderr)
        return 2
    method = launcher_scale_method()
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        for size in sizes:
            try:
                faults += measure(os.path.abspath(argv[1]), size, method, scratch)
            except AssertionError as error:
                faults.append(f"{size}: {error}")
    for fault in faults:
        print(f"FAIL {fault}")
    print(f"{len(sizes) - len({f.split(':')[0] for f in faults})} passed, "
          f"{len({f.split(':')[0] for f in faults})} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
