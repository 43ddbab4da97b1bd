#!/usr/bin/env python3
"""A recorded session, played in a real window and played back.

The real orvandelle executable under Xvfb records a session played with
xdotool (--record): start, move, fire, wait for the game over, start again,
quit. The headless trace tool then plays the file: the score it reaches at
the game over is the one the window's game-over screenshot shows, and the
window's game-over screenshot is one of the tool's pictures of the game
over, pixel for pixel as the 16-bit screen holds them. Last, --replay plays
the file in a window, which shows the same game-over picture. And a
display that goes away under a game that records ends it with status 3,
its recording whole.

The helpers, and the way every wait polls to a generous deadline, are those
of game_window_test.py.

Usage: replay_window_test.py --game-dir DIR --trace-tool FILE [--screenshots DIR]
                             [unittest args]
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import game_window_test as gw

GAME_OVER = gw.RECTS["game-over"]
# Where the game over's caption shows on the screen (its left, top).
GAME_OVER_AT = (112, 120)
STATE_PLAY = 3
STATE_GAME_OVER = 4
# The game's exit status when its display goes away.
EXIT_DISPLAY_LOST = 3

# The 16-bit screen keeps 5 bits of red, 6 of green and 5 of blue: a picture
# cut to them compares exactly, however the window or the PNG widened them.
_FIVE_BITS = bytes(v >> 3 for v in range(256))
_SIX_BITS = bytes(v >> 2 for v in range(256))


def as_screen(picture):
    data = picture.data
    return (data[0::3].translate(_FIVE_BITS), data[1::3].translate(_SIX_BITS),
            data[2::3].translate(_FIVE_BITS))


class ReplayTest(gw.GameTest):
    @classmethod
    def setUpClass(cls):
        cls.assets = gw.Assets(gw.GAME_DIR)
        sheet = gw.load_picture(os.path.join(gw.GAME_DIR, "texture1.png"))
        cls.game_over = gw.Sprite(sheet, GAME_OVER)

    # The play tests' steps, on the same assets.
    title_missing = gw.PlayTest.title_missing
    formation_missing = gw.PlayTest.formation_missing
    play_shown = gw.PlayTest.play_shown
    ship_left_edge = gw.PlayTest.ship_left_edge
    shot_shown = gw.PlayTest.shot_shown
    reach_title_prompt = gw.PlayTest.reach_title_prompt
    start_play = gw.PlayTest.start_play
    expect = gw.PlayTest.expect
    assert_none_missing = gw.PlayTest.assert_none_missing

    def game_over_shown(self, shot):
        return self.game_over.shown_at(shot, *GAME_OVER_AT)

    def score_shown(self, shot):
        """The panel's score, read digit by digit (the glyph that shows most
        whole in each place: a 1 also shows mostly inside a 4); None where a
        digit is unreadable."""
        digits = []
        for at in gw.SCORE_DIGITS_AT:
            share, digit = max((self.assets.digits[d].share_on(shot, *at), d) for d in range(10))
            if share < gw.SPRITE_SHARE:
                return None
            digits.append(str(digit))
        return int("".join(digits))

    def game_over_shots(self, game, firing=False):
        """Screenshots from the first that shows the game over until one that
        no longer does: every one taken while it showed. Firing, the player
        presses z again and again until then: the formation's answer to
        losses ends a game within half a minute wherever the player stands,
        once a few invaders are down. On a loaded machine the presses come
        seldom (each waits for a screenshot) and the formation thins slowly,
        so the game over is given three times the usual wait."""
        def fire():
            self.display.tool("xdotool", "keydown", "z")
            try:
                return game.screenshot()
            finally:
                self.display.tool("xdotool", "keyup", "z")

        shots = [game.wait_for("the game over", self.game_over_shown, take=fire if firing else None,
                               timeout=3 * gw.WAIT)]

        def ended():
            shot = game.screenshot()
            if self.game_over_shown(shot):
                shots.append(shot)
                return False
            return True

        gw.poll("the end of the game over (90 updates)", ended)
        return shots

    def trace(self, folder, record, shots=()):
        """The trace tool's trace of the recorded file, run in folder, with
        pictures of the updates in shots."""
        args = [gw.TRACE_TOOL]
        for update in shots:
            args += ["--shot", "%d:%d.png" % (update, update)]
        done = gw.run(args + [record], cwd=folder,
                      env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
        return [json.loads(line) for line in done.stdout.decode().splitlines()]

    def start_recording(self, name):
        """A copy of the game's folder, and a game recording into name there
        that has started play; answers the folder, the file and the game."""
        if not gw.TRACE_TOOL or not os.path.exists(gw.TRACE_TOOL):
            self.fail("the trace tool orvandelle-trace is not part of this build (%r)" % gw.TRACE_TOOL)
        folder = tempfile.mkdtemp(prefix="orvandelle-e2e-replay-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(gw.GAME_DIR, folder, dirs_exist_ok=True)
        record = os.path.join(folder, name)
        game = self.start_game(args=["--record", record])
        self.reach_title_prompt(game)
        self.start_play(game)
        return folder, record, game

    def test_a_recorded_session_replays_headless_and_in_the_window(self):
        # Played: start, move left, fire until the bullets end the game.
        folder, record, game = self.start_recording("session.replay")

        def left_of_home(shot):
            left = self.ship_left_edge(shot)
            return left is not None and left < gw.SHIP_HOME_LEFT

        game.hold_until("Left", "the ship left of its home, Left held", left_of_home)

        def shot_above_ship(shot):
            left = self.ship_left_edge(shot)
            return left is not None and self.shot_shown(shot, left)

        game.press_until("z", "the shot above the ship", shot_above_ship)
        over = self.game_over_shots(game, firing=True)
        # Then a second game, quit while it plays.
        self.reach_title_prompt(game)
        self.start_play(game)
        game.press("Escape")
        game.assert_ends_cleanly("Escape in the second game")

        with open(record) as f:
            lines = f.read().splitlines()
        self.assertTrue(lines and lines[0].startswith("# orvandelle "), lines[:1])

        # The score the window showed at the game over is the trace's.
        trace = self.trace(folder, record)
        ended = [line["t"] for line in trace if line["st"] == STATE_GAME_OVER]
        self.assertTrue(ended, "no game over in the replay of %s" % record)
        self.assertEqual(ended, list(range(ended[0], ended[-1] + 1)), "more than one game over in the replay")
        traced_score = trace[ended[0] - 1]["sc"]
        window_score = self.score_shown(over[-1])
        self.expect(window_score == traced_score, game, over[-1], "score",
                    "the window's game-over score %s, the replay's %d" % (window_score, traced_score))

        # Every picture of the game over as the trace tool draws it; each
        # screenshot of the window is one of them.
        self.trace(folder, record, shots=ended)
        pictures = {as_screen(gw.load_picture(os.path.join(folder, "%d.png" % t))): t for t in ended}
        for i, shot in enumerate(over):
            self.expect(as_screen(shot) in pictures, game, shot, "game-over-%d" % i,
                        "a game-over screenshot of the window is none of the replay's pictures")

        # Played back in a window, with the player's keys ignored: the same
        # game over.
        replay = self.start_game(args=["--replay", record])
        shown = self.game_over_shots(replay)
        matched = [shot for shot in shown if as_screen(shot) in pictures]
        self.expect(matched, replay, shown[-1], "replayed-game-over",
                    "no screenshot of the replayed game over is one of the trace tool's pictures")
        replay.press("Escape")
        replay.assert_ends_cleanly("Escape in the replay")

    def test_a_display_that_goes_away_ends_the_game_with_its_recording_whole(self):
        # A game started, then the X server killed under it: nothing the
        # game recorded had to reach the file yet (it writes every few
        # seconds, and at a game over).
        folder, record, game = self.start_recording("lost.replay")
        os.kill(self.display.proc.pid, signal.SIGKILL)
        try:
            status = game.proc.wait(timeout=gw.WAIT)
        except subprocess.TimeoutExpired:
            self.fail("the game still ran %.0f s after its display went away" % gw.WAIT)
        said = game.output()
        self.assertEqual(status, EXIT_DISPLAY_LOST, "exit status; output:\n" + said)
        self.assertEqual(said.count("\n"), 1, said)
        self.assertRegex(said, r"^orvandelle: the X display :\d+ went away; the game ends, its recording saved\n$")

        # The file holds the session up to its end: the start press is in it
        # and the replay ends in play.
        trace = self.trace(folder, record)
        self.assertTrue(trace, "the recording replays no update")
        self.assertEqual(trace[-1]["st"], STATE_PLAY, "the replay's last update is not in play: %r" % trace[-1])


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--trace-tool", default="")
    parser.add_argument("--screenshots", default=os.path.join(tempfile.gettempdir(), "orvandelle-e2e-screenshots"))
    args, rest = parser.parse_known_args()
    gw.GAME_DIR = os.path.abspath(args.game_dir)
    gw.SCREENSHOT_DIR = os.path.abspath(args.screenshots)
    gw.TRACE_TOOL = os.path.abspath(args.trace_tool) if args.trace_tool else ""
    # A terminating runner (ctest's timeout) still runs every cleanup.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
