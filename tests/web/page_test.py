#!/usr/bin/env python3
"""The web page in a real browser: headless Chromium, driven over its DevTools
pipe (--remote-debugging-pipe, no package needed), loading the page from a
server of this test's own on 127.0.0.1.

What the canvas shows is compared, pixel for pixel, with the pictures the
desktop's trace tool draws for the same update and the same input: the title
in both phases of its blinking prompt, a game started with a real key press
and a shot fired with another, and a game played with a game pad of the
browser's standard mapping (one the test makes up, in place of the
navigator's). The page records, at each animation frame, how
many updates the game has run (Module._webUpdatesRun), and at each key which
update was the last before it, so the desktop replay gets the same input at
the same update. The page must also keep its sound suspended until the first
key and run it after, with every effect decoded; make no request but for its
own files; log no error or warning; pause a hidden page, and resume it at a
key without playing the paused time; fit the canvas to the window by whole
multiples; and name the file that is missing or cut short, or the
WebAssembly the browser lacks, in the page. On an emulated phone the touch
controls play as the same words do in the desktop replay; inside another
port's frame a click gives the page the keys and a click beside it pauses.
A replay given as ?replay= or dropped on the page plays, and the session
saved after its game over plays to the same score in the desktop's replay
tool.

Every process started here is ended by its id when its test ends; if this
runner itself dies, the kernel ends them (parent-death signal).

Usage: page_test.py --www DIR --game-dir DIR --trace-tool FILE
                    [--screenshot FILE] [unittest args]
"""

import argparse
import base64
import ctypes
import ctypes.util
import functools
import http.server
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

WWW = None
GAME_DIR = None
TRACE_TOOL = None
SCREENSHOT = None

WIDTH, HEIGHT = 320, 240
# The sprite sheet's rectangles (x, y, w, h) by name, from the game's table,
# read as the window tests read it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from game_window_test import SHEET_TABLE, read_sheet_rects  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from png_rgb import read_png_rgb  # noqa: E402
# Every wait polls up to this many seconds: the machine may be busy.
DEADLINE = 90.0
# The page's own files; nothing else may be asked for.
PAGE_FILES = {"/", "/index.html", "/orvandelle.js", "/orvandelle.wasm", "/orvandelle.data",
              "/favicon.png"}
BUTTON_A = 0x10
# What the page stands at, said when a wait fails: shown or hidden, with the
# keyboard or not, its pause line, updates run, loading line and message.
PAGE_STATE = ("(function() { function text(id) { var e = document.getElementById(id);"
              " return e && !e.hidden ? e.textContent : null; }"
              " return {visibility: document.visibilityState, focus: document.hasFocus(),"
              " overlay: text('overlay'), updates: window.Module && Module._webUpdatesRun ?"
              " Module._webUpdatesRun() : null, status: text('status'), message: text('message')};"
              " })()")

# The title's prompt shows from update 94 and blinks: shown at 100, hidden
# at 140 (as the window tests say).
TITLE_UPDATES = (110, 150)
# An accepted start press leads to play 92 updates later.
START_DELAY = 92
# Pictures taken after a key's first update: the start press (the game
# start, then play), the fire press (the shot leaving the ship, then higher).
AFTER_START = (1, 40, 100)
AFTER_FIRE = (1, 4, 12)

# Put into the page before its own script: wraps the animation frames so
# that each callback's length and the updates it ran are recorded, notes the
# updates run at each key, and takes the canvas's pixels at the first frame
# that reaches each update asked for (window.pageTest.want).
RECORDER = r"""
(function() {
  var record = window.pageTest = {frames: [], keys: [], want: [], pictures: {}, firstFrame: null};
  function updates() {
    var m = window.Module;
    return m && m.soundState ? m._webUpdatesRun() : 0;
  }
  // Read through a copy, so that the page's own canvas is never read back.
  var copy = null;
  function take(update) {
    var canvas = document.getElementById('canvas');
    if (copy === null) {
      var spare = document.createElement('canvas');
      spare.width = canvas.width;
      spare.height = canvas.height;
      copy = spare.getContext('2d', {willReadFrequently: true});
    }
    copy.drawImage(canvas, 0, 0);
    var bytes = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    record.pictures[update] = btoa(text);
  }
  var ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function(callback) {
    return ask(function(time) {
      var before = updates();
      var start = performance.now();
      callback(time);
      var length = performance.now() - start;
      var after = updates();
      record.frames.push([start, length, after - before, after, document.visibilityState]);
      if (after > before && record.firstFrame === null) record.firstFrame = start + length;
      record.want = record.want.filter(function(update) {
        if (after < update) return true;
        take(after);
        return false;
      });
    });
  };
  // The update at which each sound source starts playing, and every text
  // of the loading line.
  record.sounds = [];
  var startSource = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function() {
    record.sounds.push(updates());
    return startSource.apply(this, arguments);
  };
  record.touches = [];
  ['touchstart', 'touchmove', 'touchend'].forEach(function(type) {
    window.addEventListener(type, function() { record.touches.push([updates(), type]); }, true);
  });
  record.loading = [];
  window.addEventListener('DOMContentLoaded', function() {
    var line = document.getElementById('status');
    if (!line) return;
    new MutationObserver(function() {
      record.loading.push(line.textContent);
    }).observe(line, {childList: true, characterData: true, subtree: true});
  });
  ['keydown', 'keyup'].forEach(function(type) {
    window.addEventListener(type, function(event) {
      var update = updates();
      record.keys.push([event.key, type, update]);
      if (type !== 'keydown' || event.key !== 'z') return;
      var offsets = record.keys.filter(function(k) { return k[1] === 'keydown'; }).length === 1
          ? %(after_start)s : %(after_fire)s;
      offsets.forEach(function(offset) { record.want.push(update + offset); });
    }, true);
  });
})();
""" % {"after_start": json.dumps(AFTER_START), "after_fire": json.dumps(AFTER_FIRE)}


RECTS = read_sheet_rects(SHEET_TABLE)

# The page's own line over the picture: its text, or None when it is hidden.
OVERLAY = ("(function() { var o = document.getElementById('overlay');"
           " return o.hidden ? null : o.textContent; })()")
PAUSED = "Paused \u2014 press a key, tap or Start"
# The sound-off mark's text while it shows, else nothing.
SOUND_MARK = ("(function() { var m = document.getElementById('sound');"
              " return m.offsetParent === null ? '' : m.textContent; })()")


def assert_no_burst(test, frames):
    """Frames recorded from a pause on: the first that runs updates runs at
    most two (a page that played the paused time would run 32), and from it
    on the updates keep to the time, within two."""
    running = [i for i, frame in enumerate(frames) if frame[2] > 0]
    test.assertTrue(running, "no update after the pause")
    after = frames[running[0]:]
    test.assertLessEqual(after[0][2], 2, "the first frame after the pause: %s" % after[:3])
    test.assertGreater(len(after), 10, "animation frames after the pause")
    first, last = after[0], after[-1]
    ran = last[3] - (first[3] - first[2])
    elapsed = last[0] + last[1] - first[0]
    test.assertLessEqual(ran, elapsed / 16 + 2, "updates %d in %.0f ms; first frames %s"
                         % (ran, elapsed, after[:3]))


def die_with_parent():
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGKILL, 0, 0, 0)


class PageServer:
    """The page's folder over HTTP on 127.0.0.1, at a port the system picks;
    the files named in `missing` answer 404. Every request's path is kept."""

    def __init__(self, folder, missing=()):
        self.paths = []
        paths = self.paths

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def send_head(self):
                paths.append(self.path)
                if self.path.lstrip("/") in missing:
                    self.send_error(404)
                    return None
                return super().send_head()

        class Server(http.server.ThreadingHTTPServer):
            def handle_error(self, request, address):
                # A browser closed before it had everything: nothing to say.
                if not isinstance(sys.exc_info()[1], ConnectionError):
                    super().handle_error(request, address)

        self.server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Chromium:
    """Headless Chromium with a fresh profile, spoken to over its DevTools
    pipe: commands on its descriptor 3, answers and events on 4, each a JSON
    text ended by a zero byte. One page (target) is attached."""

    def __init__(self, width=1280, height=800):
        self.profile = tempfile.mkdtemp(prefix="orvandelle-chromium-")
        command_read, self.command_write = os.pipe()
        self.answer_read, answer_write = os.pipe()

        def child():
            die_with_parent()
            os.dup2(command_read, 3)
            os.dup2(answer_write, 4)

        # The machine has no network: Chromium's own background connections
        # are switched off, and so is the sandbox, which root cannot use.
        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
             "--window-size=%d,%d" % (width, height), "about:blank"],
            preexec_fn=child, pass_fds=(3, 4), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(command_read)
        os.close(answer_write)
        self.pending = b""
        self.next_id = 0
        self.events = []
        target = self.send("Target.createTarget", {"url": "about:blank"})
        self.target = target["targetId"]
        self.session = self.send("Target.attachToTarget",
                                 {"targetId": self.target, "flatten": True})["sessionId"]
        for domain in ("Runtime", "Log", "Network", "Page"):
            self.send(domain + ".enable", session=True)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        os.close(self.command_write)
        os.close(self.answer_read)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _message(self, deadline):
        while b"\0" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.answer_read], [], [], left)[0]:
                raise TimeoutError("Chromium did not answer")
            chunk = os.read(self.answer_read, 1 << 16)
            if not chunk:
                raise EOFError("Chromium ended")
            self.pending += chunk
        text, self.pending = self.pending.split(b"\0", 1)
        return json.loads(text)

    def send(self, method, params=None, session=False):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self.command_write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + DEADLINE
        while True:
            answer = self._message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def evaluate(self, expression, context=None):
        params = {"expression": expression, "returnByValue": True}
        if context is not None:
            params["contextId"] = context
        result = self.send("Runtime.evaluate", params, session=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, what, context=None):
        """Polls until the expression is true; fails naming what."""
        deadline = time.monotonic() + DEADLINE
        while True:
            value = self.evaluate(expression, context)
            if value:
                return value
            if time.monotonic() > deadline:
                try:
                    state = self.evaluate(PAGE_STATE, context)
                except RuntimeError as error:
                    state = error
                raise AssertionError("%s: not within %.0f s; the page: %s" % (what, DEADLINE, state))
            time.sleep(0.05)

    def key(self, key, code, key_code, down):
        params = {"type": "keyDown" if down else "keyUp", "key": key, "code": code,
                  "windowsVirtualKeyCode": key_code}
        if down and len(key) == 1:
            params["text"] = key
        self.send("Input.dispatchKeyEvent", params, session=True)

    def press(self, key, code, key_code, context=None):
        """Down, then up after the game has run a few updates."""
        self.key(key, code, key_code, True)
        update = self.updates(context)
        self.wait_for("Module._webUpdatesRun() >= %d" % (update + 3), "updates after " + key, context)
        self.key(key, code, key_code, False)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "clickCount": 1}, session=True)

    def updates(self, context=None):
        return self.evaluate("Module._webUpdatesRun()", context)

    def frame_context(self):
        """The execution context of the page's first frame inside it (an
        iframe), once the frame has one."""
        tree = self.send("Page.getFrameTree", session=True)["frameTree"]
        children = tree.get("childFrames", [])
        if not children:
            return None
        frame = children[0]["frame"]["id"]
        for event in reversed(self.events):
            if event.get("method") != "Runtime.executionContextCreated":
                continue
            context = event["params"]["context"]
            aux = context.get("auxData", {})
            if aux.get("frameId") == frame and aux.get("isDefault"):
                return context["id"]
        return None

    def problems(self):
        """Console errors and warnings, exceptions and log entries seen."""
        found = []
        for event in self.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "warning", "assert"):
                found.append("console %s: %s" % (params["type"], json.dumps(params["args"])[:300]))
            elif method == "Runtime.exceptionThrown":
                found.append("exception: %s" % json.dumps(params["exceptionDetails"])[:300])
            elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
                found.append("log %s: %s" % (params["entry"]["level"], params["entry"]["text"][:300]))
        return found

    def requested(self):
        return [e["params"]["request"]["url"] for e in self.events
                if e.get("method") == "Network.requestWillBeSent"]


def keep_screenshot(browser, path):
    shot = browser.send("Page.captureScreenshot", {"format": "png"}, session=True)
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


def canvas_rgb(picture):
    """A canvas picture (base64 of RGBA bytes) as RGB bytes."""
    rgba = base64.b64decode(picture)
    rgb = bytearray(len(rgba) // 4 * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return bytes(rgb)


def differing_pixels(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def assert_same_pictures(test, pictures, desktop):
    """Every page picture (by update) equals the desktop's of its update; a
    page picture that does not is kept as a PPM file for the message."""
    for update, picture in sorted(pictures.items(), key=lambda p: int(p[0])):
        page = canvas_rgb(picture)
        differ = differing_pixels(page, desktop[int(update)])
        if differ:
            keep = os.path.join(tempfile.gettempdir(), "orvandelle-page-%s.ppm" % update)
            with open(keep, "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + page)
            test.fail("update %s: %d of %d pixels differ from the desktop's picture (the "
                      "page's kept in %s)" % (update, differ, WIDTH * HEIGHT, keep))


def desktop_replay(script_lines, shots, work):
    """Runs the desktop trace tool in the game's folder on a script; answers
    the trace's lines and the RGB pixels of each update in `shots`."""
    script = os.path.join(work, "page.script")
    with open(script, "w") as f:
        f.write("".join("%d 0x%02X\n" % line for line in script_lines))
    arguments = [TRACE_TOOL, "--ticks", str(max(shots))]
    for update in shots:
        arguments += ["--shot", "%d:%s" % (update, os.path.join(work, "%d.png" % update))]
    trace = subprocess.run(arguments + [script], cwd=GAME_DIR, check=True, capture_output=True,
                           text=True).stdout.splitlines()
    return trace, {u: read_png_rgb(os.path.join(work, "%d.png" % u)) for u in shots}


def assert_start_sound_played(test, lines, start, sounds):
    """The start's effect (e8 at update `start`, the only cue for a while
    after) was played: a sound source started between it and the next cue.
    `lines` is the desktop replay's trace, `sounds` the updates run when
    the page's sources started."""
    test.assertEqual(lines[start - 1]["cues"], ["e8"])
    quiet = start
    while not lines[quiet]["cues"]:
        quiet += 1
    test.assertTrue([u for u in sounds if start <= u <= quiet],
                    "sources started at %s; e8 at %d, the next cue at %d"
                    % (sounds[:5], start, quiet + 1))


def assert_plays_as_desktop(test, script, pictures, count):
    """The desktop replay of `script` draws the page's `count` pictures (by
    update) pixel for pixel; answers its trace, a dictionary a line."""
    work = tempfile.mkdtemp(prefix="orvandelle-replay-")
    try:
        trace, desktop = desktop_replay(script, sorted(int(u) for u in pictures), work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    test.assertEqual(len(pictures), count)
    assert_same_pictures(test, pictures, desktop)
    return [json.loads(line) for line in trace]


class PlayTest(unittest.TestCase):
    """One page played from load: the title, a start, a shot, a hidden page."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="orvandelle-page-")
        cls.server = PageServer(WWW)
        cls.browser = Chromium()
        b = cls.browser
        b.send("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDER}, session=True)
        b.send("Page.navigate", {"url": cls.server.url}, session=True)
        b.wait_for("window.Module && Module.soundState && Module._webUpdatesRun() > 0",
                   "the game's first update")
        cls.sound_before_key = b.evaluate("Module.soundState()")
        cls.mark_before_key = b.wait_for(SOUND_MARK, "the sound-off mark")
        b.evaluate("pageTest.want.push(%s)" % ", ".join(map(str, TITLE_UPDATES)))
        b.wait_for("pageTest.want.length == 0", "the title's pictures")
        cls.scale = cls.fit(b)
        cls.sound_decoded = b.wait_for(
            "Module.soundsDecoded() >= %d && Module.soundsDecoded()" % cls.effects_listed(),
            "every effect decoded")

        # Start a game with a real key, then fire once it plays.
        b.press("z", "KeyZ", 90)
        cls.sound_after_key = b.wait_for(
            "Module.soundState() == 'running' && Module.soundState()", "the sound running")
        b.wait_for("!(%s)" % SOUND_MARK, "the sound-off mark gone")
        start = b.evaluate("pageTest.keys[0][2]")
        b.wait_for("Module._webUpdatesRun() >= %d" % (start + START_DELAY + 10), "play")
        b.press("z", "KeyZ", 90)
        b.wait_for("pageTest.want.length == 0", "the pictures after the keys")
        if SCREENSHOT:
            keep_screenshot(b, SCREENSHOT)

        # Hidden behind another tab for 3 s, then shown again: paused, the
        # sound with it, until a key (P) after a second.
        other = b.send("Target.createTarget", {"url": "about:blank"})
        b.wait_for("document.visibilityState == 'hidden'", "the page hidden")
        cls.sound_hidden = b.wait_for(
            "Module.soundState() != 'running' && Module.soundState()", "the sound stopped")
        time.sleep(3)
        b.send("Target.activateTarget", {"targetId": b.target})
        b.send("Target.closeTarget", {"targetId": other["targetId"]})
        b.wait_for("document.visibilityState == 'visible'", "the page shown again")
        held = b.updates()
        time.sleep(1)
        cls.paused = [held, b.updates(), b.evaluate(OVERLAY)]
        b.evaluate("pageTest.frames = []")
        b.press("p", "KeyP", 80)
        cls.sound_resumed = b.wait_for(
            "Module.soundState() == 'running' && Module.soundState()", "the sound running again")
        time.sleep(1.5)
        cls.frames = b.evaluate("pageTest.frames")
        cls.overlay_resumed = b.evaluate(OVERLAY)

        # Fullscreen: the page's button, then Alt+Enter out, in and out.
        cls.fullscreen = [cls.toggle_fullscreen(b, click=True)]
        # P in fullscreen: the pause's line over the whole screen, until P.
        b.key("p", "KeyP", 80, True)
        b.key("p", "KeyP", 80, False)
        cls.paused_fullscreen = b.wait_for(
            "(function() { var o = document.getElementById('overlay'),"
            " r = o.getBoundingClientRect(); return !o.hidden && [o.textContent, r.left,"
            " r.top, r.width, r.height, innerWidth, innerHeight]; })()", "paused in fullscreen")
        b.key("p", "KeyP", 80, True)
        b.key("p", "KeyP", 80, False)
        b.wait_for("%s === null" % OVERLAY, "resumed in fullscreen")
        for _ in range(3):
            cls.fullscreen.append(cls.toggle_fullscreen(b, click=False))

        cls.record = b.evaluate("({keys: pageTest.keys, pictures: pageTest.pictures,"
                                " sounds: pageTest.sounds, loading: pageTest.loading})")
        cls.resize = cls.fit(b, 1400, 1000)
        cls.problems = b.problems()
        cls.requested = b.requested()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    @staticmethod
    def effects_listed():
        with open(os.path.join(GAME_DIR, "sounddat.lst")) as f:
            return sum(1 for line in f if line.startswith("S"))

    @staticmethod
    def fit(browser, width=None, height=None):
        """The canvas's place in CSS pixels, after the window is resized."""
        if width is not None:
            window = browser.send("Browser.getWindowForTarget", {"targetId": browser.target})
            browser.send("Browser.setWindowBounds", {"windowId": window["windowId"],
                                                     "bounds": {"width": width, "height": height}})
            browser.wait_for("window.innerWidth == %d" % width, "the window resized")
            time.sleep(0.2)
        return browser.evaluate(
            "(function() { var r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height, innerWidth, innerHeight, devicePixelRatio,"
            " getComputedStyle(document.getElementById('canvas')).imageRendering,"
            " getComputedStyle(document.body).backgroundColor,"
            " document.getElementById('bar').offsetHeight]; })()")

    @staticmethod
    def toggle_fullscreen(browser, click):
        """Clicks the page's button or presses Alt+Enter; answers where the
        canvas is once fullscreen has changed."""
        was = browser.evaluate("!!document.fullscreenElement")
        if click:
            x, y = browser.evaluate(
                "(function() { var r = document.getElementById('fullscreen').getBoundingClientRect();"
                " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            browser.click(x, y)
        else:
            alt = {"key": "Alt", "code": "AltLeft", "windowsVirtualKeyCode": 18}
            enter = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "modifiers": 1}
            for kind, key in (("rawKeyDown", dict(alt, modifiers=1)), ("rawKeyDown", enter),
                              ("keyUp", enter), ("keyUp", dict(alt, modifiers=0))):
                browser.send("Input.dispatchKeyEvent", dict(key, type=kind), session=True)
        browser.wait_for("!!document.fullscreenElement != %s" % json.dumps(was), "fullscreen switched")
        time.sleep(0.2)
        return browser.evaluate(
            "(function() { var c = document.getElementById('canvas'), s = getComputedStyle(c),"
            " r = c.getBoundingClientRect(); return [document.fullscreenElement &&"
            " document.fullscreenElement.id, innerWidth, innerHeight, parseFloat(s.paddingTop),"
            " parseFloat(s.paddingLeft), r.width, r.height, devicePixelRatio,"
            " document.activeElement.id]; })()")

    def replay(self):
        """The desktop replay of the same keys at the same updates."""
        keys = [k for k in self.record["keys"] if k[0] == "z"]
        script = [(update + 1, BUTTON_A if kind == "keydown" else 0) for _, kind, update in keys]
        shots = sorted(int(u) for u in self.record["pictures"])
        return desktop_replay(script, shots, self.work)

    def test_every_picture_equals_the_desktop_replay(self):
        trace, desktop = self.replay()
        pictures = self.record["pictures"]
        self.assertEqual(len(pictures), len(TITLE_UPDATES) + len(AFTER_START) + len(AFTER_FIRE))
        assert_same_pictures(self, pictures, desktop)

    def test_a_key_starts_a_game_and_fire_shows_the_shot(self):
        trace, _ = self.replay()
        lines = [json.loads(line) for line in trace]
        presses = [update + 1 for key, kind, update in self.record["keys"]
                   if key == "z" and kind == "keydown"]
        self.assertEqual(len(presses), 2, self.record["keys"])
        start, fire = presses
        # Accepted at once (effect 8), confirmed on the title, then play.
        self.assertEqual((lines[start - 1]["st"], lines[start - 1]["cues"]), (1, ["e8"]))
        self.assertEqual([lines[start + START_DELAY - 2 + i]["st"] for i in (0, 1)], [2, 3])
        self.assertEqual(lines[fire - 1]["st"], 3, "play when fire is pressed")
        self.assertIn("e9", lines[fire - 1]["cues"], "the shot fired")
        # The pictures taken after the fire key hold the shot: the desktop's
        # replay drew it there, and the page's pictures equal the desktop's
        # (the test above).
        shot = RECTS["shot"]
        after = [int(u) for u in self.record["pictures"] if int(u) >= fire]
        self.assertEqual(len(after), len(AFTER_FIRE))
        for update in after:
            drawn = [r[2:6] for r in lines[update - 1]["recs"]]
            self.assertIn([shot[2], shot[3], shot[0], shot[1]], drawn, "the shot at update %d" % update)

    def test_sound_waits_for_the_first_key(self):
        self.assertEqual(self.sound_before_key, "suspended")
        self.assertEqual(self.mark_before_key, "sound off \u2014 press a key or tap")
        self.assertEqual(self.sound_after_key, "running")
        self.assertEqual(self.sound_decoded, self.effects_listed())

    def test_no_error_and_no_request_beyond_the_page(self):
        self.assertEqual(self.problems, [])
        for url in self.requested:
            self.assertTrue(url.startswith(self.server.url), url)
            self.assertIn("/" + url[len(self.server.url):], PAGE_FILES)
        self.assertTrue({"/orvandelle.js", "/orvandelle.wasm", "/orvandelle.data"}
                        <= set(self.server.paths))

    def test_a_hidden_page_pauses_until_a_key_and_resumes_without_a_burst(self):
        held, later, overlay = self.paused
        self.assertEqual(later, held, "updates run while paused")
        self.assertEqual(overlay, PAUSED)
        self.assertEqual(self.sound_hidden, "suspended")
        self.assertEqual(self.sound_resumed, "running")
        self.assertIsNone(self.overlay_resumed)
        assert_no_burst(self, self.frames)

    def test_the_first_start_sound_plays(self):
        # The first key wakes the sound and starts a game in the same
        # update: the start's effect (e8, the only one for a while) plays
        # once the sound runs.
        trace, _ = self.replay()
        assert_start_sound_played(self, [json.loads(line) for line in trace],
                                  self.record["keys"][0][2] + 1, self.record["sounds"])

    def test_loading_counts_the_data_file(self):
        size = os.path.getsize(os.path.join(WWW, "orvandelle.data"))
        whole = "%.1f of %.1f MB" % (size / 1048576, size / 1048576)
        self.assertTrue(self.record["loading"], "no loading line")
        self.assertTrue(self.record["loading"][-1].endswith(whole), self.record["loading"])

    def test_the_canvas_fits_the_window_by_whole_multiples(self):
        scales = []
        for place in (self.scale, self.resize):
            left, top, width, height, window_width, window_height, ratio, rendering, body, bar = place
            room = (window_width, window_height - bar)
            # The largest whole multiple, in the screen's pixels, that fits
            # above the line of keys; centred, sharp, on black.
            scale = round(width * ratio / WIDTH)
            scales.append(scale)
            self.assertEqual((width * ratio, height * ratio), (scale * WIDTH, scale * HEIGHT), place)
            self.assertTrue(width <= room[0] and height <= room[1], place)
            self.assertTrue((scale + 1) * WIDTH / ratio > room[0] or
                            (scale + 1) * HEIGHT / ratio > room[1], place)
            self.assertAlmostEqual(left, (window_width - width) / 2, delta=1)
            self.assertEqual(rendering, "pixelated")
            self.assertEqual(body, "rgb(0, 0, 0)")
        # The larger window holds a larger multiple: the canvas was rescaled.
        self.assertLess(scales[0], scales[1])


    def test_fullscreen_by_the_button_and_alt_enter(self):
        into, out, again, back = self.fullscreen
        self.assertEqual([p[0] for p in self.fullscreen], ["screen", None, "screen", None])
        for place in (into, again):
            _, width, height, top, left, box_width, box_height, ratio, focused = place
            # The whole screen, the picture the largest whole multiple inside
            # it, centred on black padding.
            self.assertEqual((box_width, box_height), (width, height), place)
            scale = (width - 2 * left) * ratio / WIDTH
            self.assertEqual(scale, int(scale), place)
            self.assertEqual((height - 2 * top) * ratio, scale * HEIGHT, place)
            self.assertTrue((scale + 1) * WIDTH > width * ratio or (scale + 1) * HEIGHT > height * ratio,
                            place)
            # The button gives the keys back to the game.
            self.assertNotEqual(focused, "fullscreen")
        text, left, top, width, height, window_width, window_height = self.paused_fullscreen
        self.assertEqual(text, PAUSED)
        self.assertEqual([left, top, width, height], [0, 0, window_width, window_height])


# A game pad of the browser's standard mapping that the test presses: once
# pageTest.connectPad() is called, as a browser shows a pad only after the
# page has started, the page's navigator has it as pad 0.
# pageTest.pad(buttons, word, pictures) presses exactly the listed buttons
# and notes the update last run with the word the desktop replay holds for
# them from the next update on.
FAKE_PAD = r"""
(function() {
  var pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
             axes: [0, 0, 0, 0], buttons: []};
  for (var i = 0; i < 17; i++) pad.buttons.push({pressed: false, touched: false, value: 0});
  var connected = false;
  navigator.getGamepads = function() { return [connected ? pad : null, null, null, null]; };
  window.addEventListener('DOMContentLoaded', function() {
    pageTest.connectPad = function() { connected = true; };
    pageTest.inputs = [];
    pageTest.pad = function(buttons, word, pictures) {
      pad.buttons.forEach(function(button, i) {
        button.pressed = button.touched = buttons.indexOf(i) >= 0;
        button.value = button.pressed ? 1 : 0;
      });
      var update = Module._webUpdatesRun();
      pageTest.inputs.push([update, word]);
      pictures.forEach(function(offset) { pageTest.want.push(update + offset); });
      return update;
    };
  });
})();
"""
# The standard mapping's A, B and d-pad left, and the words they hold.
PAD_A, PAD_B, PAD_LEFT, PAD_START = 0, 1, 14, 9
BUTTON_B, BUTTON_LEFT, BUTTON_RIGHT = 0x20, 0x04, 0x08


class PadTest(unittest.TestCase):
    """A game pad starts a game, moves the ship and fires, through the
    browser's standard mapping, as the same words do on the desktop."""

    def test_the_standard_mapping_plays_as_the_desktop(self):
        server = PageServer(WWW)
        browser = Chromium()
        try:
            for source in (RECORDER, FAKE_PAD):
                browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": source},
                             session=True)
            browser.send("Page.navigate", {"url": server.url}, session=True)
            browser.wait_for("window.Module && Module.soundState && Module._webUpdatesRun() > %d"
                             % TITLE_UPDATES[0], "the title")

            def hold(buttons, word, updates, pictures):
                at = browser.evaluate("pageTest.pad(%s, %d, %s)" % (buttons, word, pictures))
                browser.wait_for("Module._webUpdatesRun() >= %d" % (at + updates), "pad held")
                return at

            # The pad turns up after the game has started.
            browser.evaluate("pageTest.connectPad()")
            browser.wait_for("Module._webUpdatesRun() > %d" % (browser.updates() + 3), "updates")
            start = hold([PAD_A], BUTTON_A, 3, [1])
            hold([], 0, START_DELAY + 5, [])
            hold([PAD_LEFT], BUTTON_LEFT, 20, [5, 20])
            hold([PAD_B], BUTTON_B, 3, [1])
            hold([], 0, 10, [10])
            browser.wait_for("pageTest.want.length == 0", "the pictures")
            record = browser.evaluate("({inputs: pageTest.inputs, pictures: pageTest.pictures})")
            # Start (not part of the replay above) pauses, and again resumes.
            browser.evaluate("pageTest.pad([%d], 0, [])" % PAD_START)
            browser.wait_for("%s == %s" % (OVERLAY, json.dumps(PAUSED)), "paused by Start")
            held = browser.evaluate("pageTest.pad([], 0, [])")
            time.sleep(1)
            self.assertEqual(browser.updates(), held, "updates while paused")
            browser.evaluate("pageTest.pad([%d], 0, [])" % PAD_START)
            browser.wait_for("%s === null && Module._webUpdatesRun() > %d" % (OVERLAY, held + 10),
                             "resumed by Start")
            self.assertEqual(browser.problems(), [])
        finally:
            browser.close()
            server.close()
        script = [(update + 1, word) for update, word in record["inputs"]]
        lines = assert_plays_as_desktop(self, script, record["pictures"], 5)
        self.assertEqual(lines[start]["cues"], ["e8"], "the start accepted")
        fire = record["inputs"][3][0] + 1
        self.assertIn("e9", lines[fire - 1]["cues"], "the shot fired")


# A game host's page: the game in a frame of 960 x 720 from another origin
# (another port), on a page long enough to scroll.
HOST_PAGE = """<!DOCTYPE html>
<html><head><link rel="icon" href="data:,"></head><body style="margin: 0; height: 4000px">
<iframe src="%s" width="960" height="720" style="border: 0; display: block"></iframe>
</body></html>
"""


class FrameTest(unittest.TestCase):
    """The page in a game host's frame: a click gives it the keys, which
    never scroll the host; a click beside it pauses the game and another
    resumes it without a burst."""

    def test_a_click_gives_the_keys_and_a_click_beside_pauses(self):
        server = PageServer(WWW)
        host_folder = tempfile.mkdtemp(prefix="orvandelle-host-")
        with open(os.path.join(host_folder, "index.html"), "w") as f:
            f.write(HOST_PAGE % server.url)
        host = PageServer(host_folder)
        browser = b = Chromium()
        try:
            b.send("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDER}, session=True)
            b.send("Page.navigate", {"url": host.url}, session=True)
            deadline = time.monotonic() + DEADLINE
            frame = None
            while frame is None:
                self.assertLess(time.monotonic(), deadline, "no frame")
                frame = b.frame_context()
                time.sleep(0.1)
            b.wait_for("window.Module && Module.soundState && document.getElementById('overlay')"
                       " && !document.getElementById('overlay').hidden", "the frame's overlay", frame)
            # Without the keyboard the game waits under "Click to play".
            held = b.updates(frame)
            time.sleep(1)
            self.assertEqual(b.evaluate(OVERLAY, frame), "Click to play")
            self.assertEqual(b.updates(frame), held)

            b.click(480, 360)
            b.wait_for("Module._webUpdatesRun() > %d" % TITLE_UPDATES[0], "the title's prompt",
                       frame)
            self.assertIsNone(b.evaluate(OVERLAY, frame))
            # The keys reach the game: a start press is heard (e8).
            b.press("z", "KeyZ", 90, frame)
            b.wait_for("pageTest.sounds.length > 0", "the start sound", frame)
            for key, code, key_code in ((" ", "Space", 32), ("ArrowDown", "ArrowDown", 40),
                                        ("PageDown", "PageDown", 34)):
                b.press(key, code, key_code, frame)
            self.assertEqual(b.evaluate("window.scrollY"), 0, "the host page scrolled")

            # A click beside the frame takes the focus away: paused, silent.
            b.click(1100, 300)
            b.wait_for("document.getElementById('overlay').hidden === false", "paused", frame)
            b.wait_for("Module.soundState() == 'suspended'", "the sound stopped", frame)
            held = b.updates(frame)
            time.sleep(1)
            self.assertEqual(b.updates(frame), held, "updates while paused")
            b.evaluate("pageTest.frames = []", frame)
            b.click(480, 360)
            b.wait_for("Module._webUpdatesRun() > %d" % (held + 20), "updates after resuming", frame)
            time.sleep(1)
            assert_no_burst(self, b.evaluate("pageTest.frames", frame))
            self.assertEqual(b.problems(), [])
        finally:
            browser.close()
            host.close()
            server.close()
            shutil.rmtree(host_folder, ignore_errors=True)


# Where the touch controls and the picture stand, in CSS pixels: a
# rectangle [left, top, right, bottom] by control label, 'canvas' for the
# picture.
PLACES = ("(function() { var places = {}, r = document.getElementById('canvas')"
          ".getBoundingClientRect(); places.canvas = [r.left, r.top, r.right, r.bottom];"
          " ['left', 'right', 'fire'].forEach(function(label) {"
          " var e = document.querySelector('[aria-label=' + label + ']');"
          " r = e.getBoundingClientRect(); places[label] = e.offsetParent === null ? null"
          " : [r.left, r.top, r.right, r.bottom]; });"
          " places.window = [innerWidth, innerHeight]; return places; })()")
# The emulated phone's screen pixels to a CSS pixel.
PHONE_RATIO = 3


class TouchTest(unittest.TestCase):
    """An emulated phone (390 x 844, three screen pixels to one, touch): a
    tap on the title starts a game, the left control moves the ship while
    a second finger fires, as the same words do on the desktop; the
    controls stand below the picture upright, beside it on its side, and
    go away while the keyboard is used."""

    def phone(self, browser, width, height):
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": PHONE_RATIO,
                      "mobile": True},
                     session=True)
        browser.wait_for("window.innerWidth == %d" % width, "the phone's size")
        time.sleep(0.3)
        return browser.evaluate(PLACES)

    def assert_layout(self, places, portrait):
        canvas = places["canvas"]
        for label in ("left", "right", "fire"):
            control = places[label]
            self.assertIsNotNone(control, label + " shown")
            # Large enough for a thumb (about 9 mm), never over the picture.
            self.assertGreaterEqual(min(control[2] - control[0], control[3] - control[1]), 44)
            if portrait:
                self.assertGreaterEqual(control[1], canvas[3], (label, places))
            else:
                self.assertTrue(control[2] <= canvas[0] or control[0] >= canvas[2], (label, places))
        self.assertLess(places["left"][0], places["fire"][0])
        # A whole multiple of the game's pixels, the largest that leaves the
        # controls their room: one more would reach over them or the window.
        width, height = canvas[2] - canvas[0], canvas[3] - canvas[1]
        # (Screen pixels to within a hundredth: the rectangles are fractions
        # of a CSS pixel, thirds here.)
        scale = round(width * PHONE_RATIO / WIDTH)
        self.assertAlmostEqual(width * PHONE_RATIO, scale * WIDTH, delta=0.01 * scale)
        self.assertAlmostEqual(height * PHONE_RATIO, scale * HEIGHT, delta=0.01 * scale)
        controls = [places[label] for label in ("left", "right", "fire")]
        if portrait:
            room = (places["window"][0], min(c[1] for c in controls))
        else:
            room = (min(c[0] for c in controls if c[0] >= canvas[2]) -
                    max(c[2] for c in controls if c[2] <= canvas[0]), places["window"][1])
        self.assertTrue((scale + 1) * WIDTH / PHONE_RATIO > room[0] or
                        (scale + 1) * HEIGHT / PHONE_RATIO > room[1], places)

    def test_touch_starts_moves_and_fires_as_the_desktop(self):
        server = PageServer(WWW)
        browser = b = Chromium()
        shots = os.path.dirname(SCREENSHOT) if SCREENSHOT else None
        try:
            b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5},
                   session=True)
            b.send("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDER}, session=True)
            b.send("Page.navigate", {"url": server.url}, session=True)
            b.wait_for("window.Module && Module.soundState && Module._webUpdatesRun() > %d"
                       % TITLE_UPDATES[0], "the title")
            portrait = self.phone(b, 390, 844)
            self.assert_layout(portrait, portrait=True)
            self.assertTrue(b.evaluate("document.getElementById('touchkeys').offsetParent !== null"
                                       " && document.getElementById('keys').offsetParent === null"),
                            "the touch line in place of the keys")
            if shots:
                keep_screenshot(b, os.path.join(shots, "phone-portrait.png"))

            def centre(place):
                return {"x": (place[0] + place[2]) / 2, "y": (place[1] + place[3]) / 2}

            def touch(kind, points, updates, pictures=()):
                b.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points},
                       session=True)
                at = b.evaluate("pageTest.touches.length && pageTest.touches[pageTest.touches.length - 1][0]")
                b.evaluate("pageTest.want.push(%s)" % ", ".join(str(at + p) for p in pictures)
                           if pictures else "0")
                b.wait_for("Module._webUpdatesRun() >= %d" % (at + updates), "updates after a touch")

            tap = dict(centre(portrait["canvas"]), id=0)
            left = dict(centre(portrait["left"]), id=1)
            fire = dict(centre(portrait["fire"]), id=2)
            # The first finger slides from left to right, firing still.
            slid = dict(centre(portrait["right"]), id=1)
            touch("touchStart", [tap], 3, [1])
            touch("touchEnd", [], START_DELAY + 5)
            touch("touchStart", [left], 20, [5, 20])
            touch("touchStart", [left, fire], 3, [1])
            touch("touchMove", [slid, fire], 10, [10])
            touch("touchEnd", [], 10)
            b.wait_for("pageTest.want.length == 0", "the pictures")
            record = b.evaluate("({touches: pageTest.touches, pictures: pageTest.pictures,"
                                " sounds: pageTest.sounds})")

            landscape = self.phone(b, 844, 390)
            self.assert_layout(landscape, portrait=False)
            if shots:
                keep_screenshot(b, os.path.join(shots, "phone-landscape.png"))
            # The keyboard takes the controls away; the next touch brings them back.
            b.press("ArrowLeft", "ArrowLeft", 37)
            self.assertIsNone(b.evaluate(PLACES)["fire"])
            touch("touchStart", [dict(centre(landscape["canvas"]), id=3)], 1)
            touch("touchEnd", [], 1)
            self.assertIsNotNone(b.evaluate(PLACES)["fire"])
            self.assertEqual(b.problems(), [])
        finally:
            browser.close()
            server.close()
        # The last touch's end lifts both fingers, one event each.
        words = [BUTTON_A, 0, BUTTON_LEFT, BUTTON_LEFT | BUTTON_A, BUTTON_RIGHT | BUTTON_A,
                 BUTTON_A, 0]
        touches = record["touches"]
        self.assertEqual([t[1] for t in touches],
                         ["touchstart", "touchend", "touchstart", "touchstart", "touchmove",
                          "touchend", "touchend"])
        # Events at one update: the word after the last of them.
        held = dict((update + 1, word) for (update, _), word in zip(touches, words))
        lines = assert_plays_as_desktop(self, sorted(held.items()), record["pictures"], 5)
        # The tap started a game, and its start sound played: the browser
        # lets the sound start only at the tap's end.
        assert_start_sound_played(self, lines, touches[0][0] + 1, record["sounds"])
        self.assertIn("e9", lines[touches[3][0]]["cues"], "the second finger fired")


GOLDEN = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden"))
# Keeps the text of every blob the page hands out for saving.
SAVED = r"""
(function() {
  var make = URL.createObjectURL;
  window.savedTexts = [];
  URL.createObjectURL = function(blob) {
    blob.text().then(function(text) { window.savedTexts.push(text); });
    return make.call(URL, blob);
  };
})();
"""


def score_at_game_over(trace):
    for line in trace:
        state = json.loads(line)
        if state["st"] == 4:
            return state["sc"]
    return None


class ReplayTest(unittest.TestCase):
    """A replay given as ?replay= plays from start-up; after its game over
    the page saves the session as --record writes it, which the desktop's
    trace tool plays to the same score. A file that is no replay is said
    in one line, and the game starts as ever."""

    def page(self, query):
        folder = tempfile.mkdtemp(prefix="orvandelle-replay-")
        self.addCleanup(shutil.rmtree, folder, True)
        for page_file in PAGE_FILES - {"/"}:
            shutil.copy(os.path.join(WWW, page_file[1:]), folder)
        shutil.copy(os.path.join(GOLDEN, "game-over-back-to-title.script"), folder)
        with open(os.path.join(folder, "bad.script"), "w") as f:
            f.write("94 0x10\nthis is no replay\n")
        server = PageServer(folder)
        self.addCleanup(server.close)
        browser = Chromium()
        self.addCleanup(browser.close)
        browser.send("Browser.setDownloadBehavior", {"behavior": "deny"})
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": SAVED}, session=True)
        browser.send("Page.navigate", {"url": server.url + query}, session=True)
        browser.wait_for("window.Module && Module.soundState && Module._webUpdatesRun() > 0",
                         "the game's first update")
        return browser

    def test_a_replay_plays_and_its_session_is_saved(self):
        for source in ("query", "drop"):
            with self.subTest(source=source):
                self.replay_and_save(source)

    def replay_and_save(self, source):
        name = "game-over-back-to-title.script"
        if source == "query":
            b = self.page("?replay=" + name)
        else:
            # Dropped on the picture: the page starts afresh with it.
            b = self.page("")
            data = {"items": [], "files": [os.path.join(GOLDEN, name)], "dragOperationsMask": 1}
            for kind in ("dragEnter", "dragOver", "drop"):
                b.send("Input.dispatchDragEvent", {"type": kind, "x": 640, "y": 300, "data": data},
                       session=True)
            deadline = time.monotonic() + DEADLINE
            while True:
                self.assertLess(time.monotonic(), deadline, "the page started afresh")
                try:
                    if b.evaluate("!!window.Module && !!Module.soundState"
                                  " && !document.getElementById('watching').hidden"):
                        break
                except RuntimeError:
                    pass  # the page is between two documents
                time.sleep(0.1)
        b.wait_for("document.getElementById('watching').offsetParent !== null", "the replay mark")
        b.wait_for("document.getElementById('save').offsetParent !== null", "Save replay")
        x, y = b.evaluate(
            "(function() { var r = document.getElementById('save').getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        b.click(x, y)
        saved = b.wait_for("window.savedTexts.length && window.savedTexts[0]", "the saved replay")
        b.wait_for("document.getElementById('watching').offsetParent === null", "the replay's end")
        self.assertIsNone(b.evaluate("document.getElementById('notice').hidden ? null"
                                     " : document.getElementById('notice').textContent"))
        self.assertEqual(b.problems(), [])
        self.assertRegex(saved.splitlines()[0],
                         r"^# orvandelle \S+ input, pad layout web: <update> <pad 0's buttons>$")
        work = tempfile.mkdtemp(prefix="orvandelle-saved-")
        self.addCleanup(shutil.rmtree, work, True)
        with open(os.path.join(work, "saved.script"), "w") as f:
            f.write(saved)
        scores = []
        for script in (os.path.join(GOLDEN, "game-over-back-to-title.script"),
                       os.path.join(work, "saved.script")):
            trace = subprocess.run([TRACE_TOOL, "--ticks", "463", os.path.abspath(script)],
                                   cwd=GAME_DIR, check=True, capture_output=True,
                                   text=True).stdout.splitlines()
            scores.append(score_at_game_over(trace))
        self.assertIsNotNone(scores[0], "the golden script reaches a game over")
        self.assertEqual(scores[1], scores[0])

    def test_a_bad_replay_is_said_in_one_line(self):
        b = self.page("?replay=bad.script")
        line = b.wait_for("!document.getElementById('notice').hidden &&"
                          " document.getElementById('notice').textContent", "the line")
        self.assertTrue(line.startswith("The replay bad.script cannot be played: "), line)
        self.assertIn("line 2", line)
        held = b.updates()
        b.wait_for("Module._webUpdatesRun() > %d" % (held + 30), "the game going on")
        self.assertTrue(b.evaluate("document.getElementById('watching').hidden"))
        self.assertEqual(b.evaluate("document.getElementById('screen').hidden"), False)


class FailureTest(unittest.TestCase):
    """A page that cannot start says why, in the page."""

    def message(self, expected, missing=(), prepare=None, folder=None):
        """Loads the page (from `folder`, else the build's) and waits for a
        message holding `expected` alone where the canvas would be; fails
        with the page's text if none comes."""
        server = PageServer(folder or WWW, missing)
        browser = Chromium()
        shown = ("(function() { var m = document.getElementById('message');"
                 " return m && !m.hidden ? m.textContent : ''; })()")
        try:
            if prepare:
                browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": prepare},
                             session=True)
            browser.send("Page.navigate", {"url": server.url}, session=True)
            try:
                browser.wait_for("%s.indexOf(%s) >= 0" % (shown, json.dumps(expected)),
                                 "a message naming " + expected)
            except AssertionError as failure:
                self.fail("%s; the page says: %r" % (failure, browser.evaluate(shown)))
            # Nothing of the game stands beside the message.
            self.assertEqual(browser.evaluate(
                "['screen', 'bar', 'status'].filter(function(id) {"
                " return document.getElementById(id).offsetParent !== null; })"), [])
        finally:
            browser.close()
            server.close()

    def test_a_file_cut_short_is_named(self):
        for name in ("orvandelle.js", "orvandelle.wasm", "orvandelle.data"):
            with self.subTest(cut=name):
                folder = tempfile.mkdtemp(prefix="orvandelle-cut-")
                try:
                    for page_file in PAGE_FILES - {"/"}:
                        shutil.copy(os.path.join(WWW, page_file[1:]), folder)
                    with open(os.path.join(folder, name), "r+b") as f:
                        f.truncate(os.path.getsize(f.name) // 2)
                    self.message("its file %s is damaged or cut short" % name, folder=folder)
                finally:
                    shutil.rmtree(folder, ignore_errors=True)

    def test_a_missing_file_is_named(self):
        for name in ("orvandelle.js", "orvandelle.wasm", "orvandelle.data"):
            with self.subTest(missing=name):
                self.message("its file %s did not load" % name, missing=(name,))

    def test_a_browser_without_webassembly_is_told(self):
        self.message("needs WebAssembly", prepare="delete window.WebAssembly;")


def main():
    global WWW, GAME_DIR, TRACE_TOOL, SCREENSHOT
    parser = argparse.ArgumentParser(
        description="The web page in headless Chromium against the desktop's trace tool.")
    parser.add_argument("--www", required=True, help="the page's folder (build-web/www)")
    parser.add_argument("--game-dir", required=True, help="the desktop build's game folder")
    parser.add_argument("--trace-tool", required=True, help="the desktop build's orvandelle-trace")
    parser.add_argument("--screenshot", help="where to write a screenshot of the page in play")
    options, rest = parser.parse_known_args()
    WWW, GAME_DIR = os.path.abspath(options.www), os.path.abspath(options.game_dir)
    TRACE_TOOL = os.path.abspath(options.trace_tool)
    SCREENSHOT = options.screenshot
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
