#!/usr/bin/env python3
"""The desktop install, the Debian package and the GP2X SD-card package.

InstalledFilesTest   installs the build into a prefix whose path has a space
                     and checks the tree, the desktop entry, the AppStream
                     file, the man page and the launcher (its start-up and its
                     bad input) with a stand-in game that records how it was
                     started.
DebianPackageTest    makes the .deb with cpack and reads its dependencies and
                     contents.
Gp2xPackageTest      lays out and zips the GP2X SD-card folder with
                     cmake/Gp2xPackage.cmake around a stand-in game program.
InstalledWindowTest  the installed launcher, started from an unrelated folder,
DebianWindowTest     and the launcher of the unpacked .deb open the game's
                     window under Xvfb (the screen times the launcher's
                     scaling, or the user's own size), the title shows the
                     installed sprites, and Escape ends the game. They reuse
                     the Xvfb, xdotool, picture and process helpers of
                     tests/e2e/game_window_test.py.

Usage: package_test.py --build-dir DIR --source-dir DIR --assetgen PROGRAM
                       [unittest args]
"""

import argparse
import os
import re
import shutil
import signal
import stat
import struct
import zipfile
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import game_window_test as e2e  # noqa: E402

BUILD_DIR = None
SOURCE_DIR = None
ASSETGEN = None

LAUNCHER = "games/orvandelle"
PROGRAM = "lib/games/orvandelle/orvandelle"
SETTINGS = "lib/games/orvandelle/launcher-settings.sh"
DATA = "share/games/orvandelle"
DESKTOP = "share/applications/orvandelle.desktop"
ICONS = {48: "share/icons/hicolor/48x48/apps/orvandelle.png",
         256: "share/icons/hicolor/256x256/apps/orvandelle.png"}
MAN = "share/man/man6/orvandelle.6"
METAINFO_DIR = "share/metainfo"
COPYRIGHT = "share/doc/orvandelle/copyright"
SCREENSHOTS = ("title.png", "play.png", "game-over.png")

# The launcher's settings (read by main from packaging/launcher-settings.sh),
# and values a user might choose instead.
DEFAULTS = None
USER_CHOICE = {"SDL12COMPAT_WINDOW_SCALING": "2", "SDL12COMPAT_SCALE_METHOD": "linear",
               "SDL12COMPAT_USE_GAME_CONTROLLERS": "0"}


def launcher_settings(path):
    """NAME: VALUE for each line : "${NAME:=VALUE}" of the launchers' settings."""
    with open(path) as f:
        found = dict(re.findall(r'^: "\$\{(\w+):=([^}]*)\}"', f.read(), re.M))
    if sorted(found) != sorted(USER_CHOICE):
        raise AssertionError("%s sets %s, not %s" % (path, sorted(found), sorted(USER_CHOICE)))
    return found


def stand_in():
    """A game that writes where and how it was started to the file named by
    ORV_TEST_RECORD."""
    return """#!/bin/sh
{
    pwd
    for name in %s; do
        eval "printf '%%s=%%s\\n' $name \\"\\${$name-unset}\\""
    done
    printf 'arguments=%%s\\n' "$*"
} >"$ORV_TEST_RECORD"
""" % " ".join(sorted(DEFAULTS))


def run(args, **kwargs):
    # cpack compresses the whole tree: seconds on an idle machine, minutes
    # on one loaded many times over.
    return subprocess.run(args, capture_output=True, text=True, timeout=300, **kwargs)


def checked(args, **kwargs):
    done = run(args, **kwargs)
    if done.returncode != 0:
        raise AssertionError("%s ended with status %d:\n%s%s"
                             % (" ".join(args), done.returncode, done.stdout, done.stderr))
    return done


def install(prefix):
    checked(["cmake", "--install", BUILD_DIR, "--prefix", prefix])


def make_deb(folder):
    """Runs cpack into folder; answers the .deb's path."""
    checked(["cpack", "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"), "-B", folder],
            cwd=folder)
    debs = [name for name in os.listdir(folder) if name.endswith(".deb")]
    if len(debs) != 1:
        raise AssertionError("cpack made %s in %s" % (debs, folder))
    return os.path.join(folder, debs[0])


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def tree(root):
    """Every file and link below root, as paths relative to it."""
    found = set()
    for folder, _, files in os.walk(root):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def scratch(test, name="scratch"):
    """A temporary folder with a space in its path, removed after the test."""
    top = tempfile.mkdtemp(prefix="orvandelle-package-")
    test.addCleanup(shutil.rmtree, top, True)
    folder = os.path.join(top, name + " with space")
    os.makedirs(folder)
    return folder


# ----------------------------------------------------------------- the installed tree

class InstalledFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="orvandelle-package-")
        cls.prefix = os.path.join(cls.top, "install prefix")
        install(cls.prefix)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.top, True)

    def path(self, relative, prefix=None):
        return os.path.join(prefix or self.prefix, relative)

    def metainfo(self):
        names = os.listdir(self.path(METAINFO_DIR))
        self.assertEqual(len(names), 1, names)
        self.assertTrue(names[0].endswith(".metainfo.xml"), names)
        return self.path(os.path.join(METAINFO_DIR, names[0]))

    def test_tree_holds_launcher_game_data_icons_and_documents(self):
        for relative in (LAUNCHER, PROGRAM):
            mode = os.stat(self.path(relative)).st_mode
            self.assertTrue(mode & stat.S_IXOTH, "%s is not executable for everyone" % relative)
        data = os.listdir(self.path(DATA))
        # Exactly the generator's output: the build's game folder less the game.
        game_dir = os.path.join(BUILD_DIR, "game")
        expected = sorted(n for n in os.listdir(game_dir) if n != "orvandelle")
        self.assertIn("texture1.png", expected)
        self.assertEqual(sorted(data), expected)
        for name in expected:
            with open(self.path(os.path.join(DATA, name)), "rb") as a, open(os.path.join(game_dir, name), "rb") as b:
                self.assertTrue(a.read() == b.read(), "%s differs from the build's" % name)
        for size, relative in ICONS.items():
            self.assertEqual(png_size(self.path(relative)), (size, size), relative)
        with open(self.path(COPYRIGHT)) as f:
            self.assertIn("MIT License", f.read())
        with open(self.path(LAUNCHER)) as f:
            self.assertTrue(f.readline().startswith("#!/bin/sh"), "the launcher is not a POSIX shell script")
        self.assertEqual(launcher_settings(self.path(SETTINGS)), DEFAULTS)

    def test_desktop_entry_appstream_and_man_page_validate(self):
        done = run(["desktop-file-validate", self.path(DESKTOP)])
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""), "desktop-file-validate")
        with open(self.path(DESKTOP)) as f:
            entry = f.read()
        self.assertIn("\nCategories=Game;ArcadeGame;\n", entry)
        self.assertIn("\nIcon=orvandelle\n", entry)

        metainfo = self.metainfo()
        done = run(["appstreamcli", "validate", "--no-net", metainfo])
        self.assertEqual(done.returncode, 0, "appstreamcli validate:\n" + done.stdout + done.stderr)
        with open(metainfo) as f:
            text = f.read()
        for name in SCREENSHOTS:
            self.assertIn("/%s</image>" % name, text)
        self.assertIn('<launchable type="desktop-id">%s</launchable>' % os.path.basename(DESKTOP), text)

        done = run(["groff", "-man", "-ww", "-z", self.path(MAN)])
        self.assertEqual((done.returncode, done.stderr), (0, ""), "groff's warnings on the man page")
        with open(self.path(MAN)) as f:
            page = f.read()
        for section in ("KEYS", "RULES", "ENVIRONMENT", "FILES"):
            self.assertIn(".SH %s\n" % section, page)
        for name in DEFAULTS:
            self.assertIn(name, page)

    # -- the launcher, with a stand-in game that records how it was started

    def tree_copy(self):
        """A fresh copy of the installed tree whose game is the stand-in."""
        prefix = os.path.join(scratch(self, "tree"), "prefix")
        shutil.copytree(self.prefix, prefix, symlinks=True)
        with open(self.path(PROGRAM, prefix), "w") as f:
            f.write(stand_in())
        os.chmod(self.path(PROGRAM, prefix), 0o755)
        return prefix

    def launch(self, command, cwd, env=None, path=None):
        """Runs the launcher; answers (status, stdout, stderr, record or None)."""
        record = os.path.join(cwd, "record.txt")
        if os.path.exists(record):
            os.remove(record)
        environment = {k: v for k, v in os.environ.items() if not k.startswith("SDL")}
        environment["ORV_TEST_RECORD"] = record
        environment.update(env or {})
        if path:
            environment["PATH"] = path + os.pathsep + environment["PATH"]
        done = run(command, cwd=cwd, env=environment)
        lines = None
        if os.path.exists(record):
            with open(record) as f:
                lines = f.read().splitlines()
        return done.returncode, done.stdout, done.stderr, lines

    def test_launcher_starts_the_game_in_its_data_folder_from_anywhere(self):
        prefix = self.tree_copy()
        elsewhere = scratch(self, "elsewhere")
        link_folder = scratch(self, "links")
        os.symlink(self.path(LAUNCHER, prefix), os.path.join(link_folder, "orvandelle"))
        moved = os.path.join(scratch(self, "moved"), "prefix")
        cases = [
            ("by its full path", [self.path(LAUNCHER, prefix)], {}, None, prefix),
            ("through PATH", ["orvandelle"], {}, self.path("games", prefix), prefix),
            ("through a link in another folder", [os.path.join(link_folder, "orvandelle")], {}, None, prefix),
            ("with the user's own settings", [self.path(LAUNCHER, prefix)], USER_CHOICE, None, prefix),
            ("after the tree moved", [self.path(LAUNCHER, moved)], {}, None, moved),
        ]
        for what, command, env, path, tree_at in cases:
            with self.subTest(what):
                if tree_at == moved and not os.path.exists(moved):
                    os.rename(prefix, moved)
                status, out, err, record = self.launch(command, elsewhere, env, path)
                self.assertEqual(status, 0, err)
                self.assertIsNotNone(record, "the game was not started:\n" + err)
                self.assertEqual(record[0], os.path.realpath(self.path(DATA, tree_at)))
                wanted = dict(DEFAULTS, **env)
                self.assertEqual(record[1:], ["%s=%s" % item for item in sorted(wanted.items())] + ["arguments="])

        # The game's options go through, a file name made absolute where the
        # launcher was started: the game itself runs in its data folder.
        arguments = ["--replay", "best game.replay", "--record", "/tmp/again.replay"]
        status, out, err, record = self.launch([self.path(LAUNCHER, moved)] + arguments, elsewhere)
        self.assertEqual(status, 0, err)
        self.assertIsNotNone(record, "the game was not started:\n" + err)
        self.assertEqual(record[-1], "arguments=--replay %s/best game.replay --record /tmp/again.replay"
                         % os.path.realpath(elsewhere))

    def test_launcher_refuses_bad_input_without_starting_the_game(self):
        def remove(relative):
            return lambda prefix: os.remove(self.path(relative, prefix))

        def remove_folder(prefix):
            shutil.rmtree(self.path(DATA, prefix))

        cases = [
            # what, change to the tree, arguments, status, text expected on stderr
            ("an unknown argument", None, ["--fullscreen"], 2, "unknown argument: --fullscreen"),
            ("help and more", None, ["--help", "extra"], 2, "unknown argument: --help"),
            ("a replay option without its file", None, ["--replay"], 2, "--replay needs a file name"),
            ("no data folder", remove_folder, [], 1, DATA + " is missing"),
            ("no sprite sheet", remove(DATA + "/texture1.png"), [], 1, "lacks texture1.png;"),
            ("no background", remove(DATA + "/background.png"), [], 1, "lacks background.png;"),
            ("no sound list", remove(DATA + "/sounddat.lst"), [], 1, "lacks sounddat.lst;"),
            ("a sound the list names", remove(DATA + "/shot.wav"), [], 1, "lacks shot.wav;"),
            ("no game program", remove(PROGRAM), [], 1, PROGRAM + " is missing"),
            ("no launcher settings", remove(SETTINGS), [], 1, SETTINGS + " are missing"),
        ]
        elsewhere = scratch(self, "elsewhere")
        for what, change, arguments, status, message in cases:
            with self.subTest(what):
                prefix = self.tree_copy()
                if change:
                    change(prefix)
                code, out, err, record = self.launch([self.path(LAUNCHER, prefix)] + arguments, elsewhere)
                self.assertEqual(code, status, err)
                self.assertIsNone(record, "the game was started")
                self.assertEqual(out, "")
                self.assertIn(message, err)
                if status == 1:
                    self.assertEqual(len(err.splitlines()), 1, "not one line: %r" % err)
                else:
                    self.assertIn("usage: orvandelle", err)

        prefix = self.tree_copy()
        code, out, err, record = self.launch([self.path(LAUNCHER, prefix), "--help"], elsewhere)
        self.assertEqual((code, err, record), (0, "", None))
        self.assertIn("usage: orvandelle", out)
        for name in DEFAULTS:
            self.assertIn(name, out)


class DebianPackageTest(unittest.TestCase):
    def test_package_needs_the_sdl_runtime_and_holds_the_installed_tree(self):
        folder = scratch(self, "deb")
        deb = make_deb(folder)
        depends = [d.strip() for d in checked(["dpkg-deb", "-f", deb, "Depends"]).stdout.split(",")]
        names = {d.split()[0] for d in depends}
        for needed in ("libsdl1.2-compat-shim", "libsdl-image1.2", "libsdl-mixer1.2", "libc6"):
            self.assertIn(needed, names)
        self.assertEqual([d for d in depends if "-dev" in d], [], "development packages in Depends")
        self.assertEqual(checked(["dpkg-deb", "-f", deb, "Section"]).stdout.strip(), "games")

        root = os.path.join(folder, "root")
        checked(["dpkg-deb", "-x", deb, root])
        prefix = os.path.join(folder, "prefix")
        install(prefix)
        self.assertEqual(tree(os.path.join(root, "usr")), tree(prefix))


class Gp2xPackageTest(unittest.TestCase):
    def package(self, folder, game, assetgen):
        """Runs the packaging script; answers (status, output, zip path)."""
        archive = os.path.join(folder, "orvandelle-gp2x.zip")
        done = run(["cmake", "-DGAME=" + game, "-DASSETGEN=" + assetgen, "-DWORK=" + os.path.join(folder, "work"),
                    "-DZIP=" + archive, "-P", os.path.join(SOURCE_DIR, "cmake", "Gp2xPackage.cmake")])
        return done.returncode, done.stdout + done.stderr, archive

    def test_zip_holds_the_menu_folder_with_game_icon_and_assets(self):
        folder = scratch(self, "gp2x")
        game = os.path.join(folder, "stand-in game")
        with open(game, "wb") as f:
            f.write(b"\x7fELF stand-in for the console's program")
        os.chmod(game, 0o755)
        status, output, archive = self.package(folder, game, ASSETGEN)
        self.assertEqual(status, 0, output)

        with zipfile.ZipFile(archive) as z:
            entries = {info.filename: info for info in z.infolist() if not info.is_dir()}
            read = z.read
            sound_list = read("orvandelle/sounddat.lst").decode()
            # The files the list names, as the game reads a list line.
            sounds = [line[5:].rstrip("\r") for line in sound_list.splitlines() if line[:1] in ("S", "M")]
            self.assertIn("shot.wav", sounds)
            expected = {"orvandelle/" + name for name in
                        ["orvandelle.gpe", "orvandelle.png", "texture1.png", "background.png", "sounddat.lst"] + sounds}
            self.assertEqual(set(entries), expected)
            self.assertEqual([n for n in entries if n != n.lower()], [])

            with open(game, "rb") as f:
                self.assertEqual(read("orvandelle/orvandelle.gpe"), f.read())
            mode = entries["orvandelle/orvandelle.gpe"].external_attr >> 16
            self.assertTrue(mode & stat.S_IXUSR, "the game is not executable in the zip: %o" % mode)

            # The assets and the icon are the generator's, byte for byte.
            made = os.path.join(folder, "made")
            os.makedirs(made)
            checked([ASSETGEN, made])
            checked([ASSETGEN, "--icons", made])
            with open(os.path.join(made, "orvandelle-32.png"), "rb") as f:
                self.assertTrue(read("orvandelle/orvandelle.png") == f.read(), "the menu icon is not the 32 one")
            for name in ["texture1.png", "background.png", "sounddat.lst"] + sounds:
                with open(os.path.join(made, name), "rb") as f:
                    self.assertTrue(read("orvandelle/" + name) == f.read(), name)

    def test_missing_inputs_stop_the_packaging_and_say_which(self):
        folder = scratch(self, "gp2x")
        nowhere = os.path.join(folder, "nothing here")
        for what, game, assetgen, message in (("game", nowhere, ASSETGEN, "No game program at " + nowhere),
                                              ("generator", ASSETGEN, nowhere, "No asset generator at " + nowhere)):
            with self.subTest(what):
                status, output, archive = self.package(folder, game, assetgen)
                self.assertNotEqual(status, 0)
                self.assertIn(message, " ".join(output.split()))
                self.assertFalse(os.path.exists(archive))


# ----------------------------------------------------------------- real windows

class LaunchedGame(e2e.Game):
    """The game as a launcher starts it, from a folder of the test's own."""

    def __init__(self, test, display, processes, launcher, cwd, env=None):
        self.test = test
        self.display = display
        self.log = tempfile.TemporaryFile()
        test.addCleanup(self.log.close)
        game_env = dict({"SDL_AUDIODRIVER": "dummy"}, **(env or {}))
        self.proc = processes.start([launcher], cwd=cwd, env=display.env(game_env),
                                    stdout=self.log, stderr=subprocess.STDOUT)
        test.addCleanup(processes.stop, self.proc)
        self.window = self._find_window()


class WindowTest(e2e.GameTest):
    def check_launcher(self, prefix):
        """Starts the launcher below prefix twice from an unrelated folder:
        with its own settings the window is the screen times their scaling; with the
        user's scaling of 1 it is the screen, and the title shows the
        installed sprites. Escape ends each run cleanly."""
        launcher = os.path.join(prefix, LAUNCHER)
        elsewhere = scratch(self, "elsewhere")
        game = LaunchedGame(self, self.display, self.processes, launcher, elsewhere)
        scaling = int(DEFAULTS["SDL12COMPAT_WINDOW_SCALING"])
        game.wait_for_size((scaling * e2e.SCREEN_W, scaling * e2e.SCREEN_H), "the launcher's start")
        game.press("Escape")
        game.assert_ends_cleanly("Escape")

        title = e2e.Assets(os.path.join(prefix, DATA)).title
        game = LaunchedGame(self, self.display, self.processes, launcher, elsewhere,
                            {"SDL12COMPAT_WINDOW_SCALING": "1"})
        game.wait_for_size((e2e.SCREEN_W, e2e.SCREEN_H), "the launcher's start with the user's scaling")
        game.wait_for("the title drawn from the installed pictures",
                      lambda shot: all(sprite.shown_at(shot, *at) for sprite, at in title))
        game.press("Escape")
        game.assert_ends_cleanly("Escape on the title")


class InstalledWindowTest(WindowTest):
    def test_installed_launcher_opens_the_game_that_escape_closes(self):
        prefix = os.path.join(scratch(self, "install"), "prefix")
        install(prefix)
        self.check_launcher(prefix)


class DebianWindowTest(WindowTest):
    def test_unpacked_package_opens_the_game_that_escape_closes(self):
        folder = scratch(self, "deb")
        root = os.path.join(folder, "root")
        checked(["dpkg-deb", "-x", make_deb(folder), root])
        self.check_launcher(os.path.join(root, "usr"))


def main():
    global BUILD_DIR, SOURCE_DIR, ASSETGEN, DEFAULTS
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--assetgen", required=True)
    args, rest = parser.parse_known_args()
    BUILD_DIR = os.path.abspath(args.build_dir)
    SOURCE_DIR = os.path.abspath(args.source_dir)
    ASSETGEN = os.path.abspath(args.assetgen)
    DEFAULTS = launcher_settings(os.path.join(SOURCE_DIR, "packaging", "launcher-settings.sh"))
    # Where a failed window check keeps its last screenshot.
    e2e.SCREENSHOT_DIR = os.path.join(BUILD_DIR, "tests", "package", "screenshots")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
