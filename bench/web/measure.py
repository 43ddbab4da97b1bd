#!/usr/bin/env python3
"""Measures the web page beside the desktop build, in one run (the figures
of docs/performance.md, "The web page"):

  - the page's size, each file and the whole, raw and gzipped (level 9, as a
    web server compresses), beside the desktop's game folder;
  - the animation-frame callback (the updates due, painting, the hand-over to
    the canvas) in headless Chromium: median and 99th percentile over 500
    frames of play, a game started and fired in by key presses as a player
    would, and the time from the page's load to its first frame;
  - the 20 010-update long game replayed by the desktop's trace tool and by
    the web build's under node, with every update painted: the same work,
    natively and as WebAssembly.

Run by hand after both builds (bash tools/web.sh --no-serve builds them);
the tests never time anything. Reuses the page test's browser driver.

usage: bench/web/measure.py [--www DIR] [--host-build DIR] [--trace-tool FILE] [--frames N]
"""

import argparse
import gzip
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "web"))
import page_test  # noqa: E402


def sizes(folder):
    """(name, raw bytes, gzipped bytes) of each file of a folder, by name."""
    rows = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def print_sizes(title, rows):
    print("%s:" % title)
    for name, raw, packed in rows:
        print("  %-22s %10d %10d" % (name, raw, packed))
    print("  %-22s %10d %10d" % ("total", sum(r[1] for r in rows), sum(r[2] for r in rows)))


def percentile(values, share):
    """Nearest rank."""
    ordered = sorted(values)
    return ordered[max(0, min(len(ordered) - 1, int(round(share * len(ordered) + 0.5)) - 1))]


def callbacks(www, count):
    """Starts a game in the page and answers the callback lengths (ms) of
    `count` frames of play, the updates each ran, and load to first frame."""
    server = page_test.PageServer(www)
    browser = page_test.Chromium()
    try:
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": page_test.RECORDER},
                     session=True)
        browser.send("Page.navigate", {"url": server.url}, session=True)
        browser.wait_for("window.Module && Module.soundState && Module._webUpdatesRun() > 150",
                         "the title")
        first = browser.evaluate("pageTest.firstFrame")
        browser.press("z", "KeyZ", 90)
        start = browser.evaluate("pageTest.keys[0][2]")
        browser.wait_for("Module._webUpdatesRun() >= %d" % (start + page_test.START_DELAY + 2), "play")
        browser.evaluate("pageTest.frames = []")
        # Fire now and then while sweeping the ship left and right.
        arrows = (("ArrowLeft", "ArrowLeft", 37), ("ArrowRight", "ArrowRight", 39))
        held = 0
        browser.key(*arrows[held], True)
        while browser.evaluate("pageTest.frames.length") < count:
            browser.press("z", "KeyZ", 90)
            if browser.evaluate("Module._webUpdatesRun()") % 90 < 10:
                browser.key(*arrows[held], False)
                held = 1 - held
                browser.key(*arrows[held], True)
            time.sleep(0.1)
        browser.key(*arrows[held], False)
        frames = browser.evaluate("pageTest.frames.slice(0, %d)" % count)
        return frames, first
    finally:
        browser.close()
        server.close()


def replay_seconds(command, game_dir, script):
    begin = time.monotonic()
    subprocess.run(command + [script], cwd=game_dir, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - begin


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--www", default=os.path.join(TOP, "build-web", "www"))
    parser.add_argument("--host-build", default=os.path.join(TOP, "build"))
    parser.add_argument("--trace-tool", default=os.path.join(TOP, "build-web", "orvandelle-trace.js"),
                        help="the web build's trace tool")
    parser.add_argument("--frames", type=int, default=500)
    options = parser.parse_args()

    print_sizes("page (%s), bytes raw and gzipped" % options.www, sizes(options.www))
    game = os.path.join(options.host_build, "game")
    print_sizes("desktop game folder (%s)" % game, sizes(game))

    frames, first = callbacks(options.www, options.frames)
    lengths = [f[1] for f in frames]
    seconds = (frames[-1][0] - frames[0][0]) / 1000
    print("callback over %d frames of play (%.1f frames a second, %d updates): median %.2f ms, "
          "p99 %.2f ms, longest %.2f ms" % (len(frames), (len(frames) - 1) / seconds,
                                            sum(f[2] for f in frames), statistics.median(lengths),
                                            percentile(lengths, 0.99), max(lengths)))
    print("load to first frame: %.0f ms" % first)

    script = os.path.join(TOP, "tests", "arm", "long-game.script")
    desktop = replay_seconds([os.path.join(options.host_build, "orvandelle-trace")], game, script)
    node = replay_seconds(["node", os.path.abspath(options.trace_tool)], game, script)
    print("long game, 20010 updates painted: desktop %.1f s (%.0f us an update), node %.1f s "
          "(%.0f us an update)" % (desktop, desktop * 1e6 / 20010, node, node * 1e6 / 20010))


if __name__ == "__main__":
    main()
