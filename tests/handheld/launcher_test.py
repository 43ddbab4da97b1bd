#!/usr/bin/env python3
"""The handheld package's real launcher, started as a firmware would start
it, on x86-64: the zip is unpacked into a scratch folder, `uname` answers
the CPU, and the game of that CPU is started by a stand-in that runs it
under qemu on the stand-in firmware root (and notes the folder and the
environment it was started with). The game plays for 10 seconds; SIGINT to
the launcher's process group, as a terminal's Ctrl+C sends it, must end
both with status 0 and leave a log with the launcher's two lines and
nothing else.

  launcher_test.py ZIP CPU FIRMWARE_ROOT [--ports-convention]

--ports-convention adds a stand-in PortMaster folder (control.txt with
get_controls, a controller mapping and a hot-key helper that notes how it
was started and whether it was stopped); without it the launcher must run
the game alone. Every wait polls up to a generous deadline; nothing is
timed.
"""

import os
import shlex
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

PLAY_SECONDS = 10
DEADLINE = 120  # seconds for the game to start, and again to end
QEMU = {"aarch64": "qemu-aarch64", "armhf": "qemu-arm"}
UNAME = {"aarch64": "aarch64", "armhf": "armv7l"}
MAPPING = "03000000000000000000000000000000,Stand-in pad,a:b0,b:b1,platform:Linux,"


def wait_for(condition, what):
    deadline = time.monotonic() + DEADLINE
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"no {what} within {DEADLINE} s")
        time.sleep(0.2)


def write_script(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def unpack(zip_path, folder):
    # zipfile keeps no modes: put back the executable bits the zip holds.
    with zipfile.ZipFile(zip_path) as archive:
        for info in archive.infolist():
            archive.extract(info, folder)
            mode = info.external_attr >> 16
            if mode:
                os.chmod(os.path.join(folder, info.filename), mode & 0o777)


def read_environment(path):
    with open(path, "rb") as f:
        entries = f.read().split(b"\0")
    return dict(e.decode().split("=", 1) for e in entries if b"=" in e)


def run(zip_path, cpu, firmware, convention):
    scratch = tempfile.mkdtemp(prefix="orvandelle-launcher-")
    ports = os.path.join(scratch, "ports")
    unpack(zip_path, ports)
    game_dir = os.path.join(ports, "orvandelle")
    game = os.path.join(game_dir, f"orvandelle.{cpu}")
    os.rename(game, game + ".real")
    started = os.path.join(scratch, "game-started")
    write_script(game, f"""#!/bin/sh
pwd > {started}.tmp
env -0 >> {started}.env
mv {started}.tmp {started}
exec {QEMU[cpu]} -L {shlex.quote(firmware)} "$0.real" "$@"
""")
    bin_dir = os.path.join(scratch, "bin")
    os.mkdir(bin_dir)
    write_script(os.path.join(bin_dir, "uname"), f'#!/bin/sh\n[ "$1" = -m ] && echo {UNAME[cpu]} || echo Linux\n')

    env = {
        "PATH": bin_dir + ":/usr/bin:/bin",
        "HOME": scratch,
        "LANG": "C",
        # No display here: SDL2 paints into memory and plays into nothing.
        "SDL_VIDEODRIVER": "dummy",
        "SDL_AUDIODRIVER": "dummy",
        "XDG_DATA_HOME": os.path.join(scratch, "share"),
    }
    helper_log = os.path.join(scratch, "helper")
    if convention:
        control = os.path.join(scratch, "share", "PortMaster")
        os.makedirs(control)
        write_script(os.path.join(control, "gptokeyb"), f"""#!/bin/sh
echo "started $*" > {helper_log}
trap 'echo stopped >> {helper_log}; exit 0' TERM
while :; do sleep 1; done
""")
        with open(os.path.join(control, "control.txt"), "w") as f:
            f.write(f"""controlfolder="{control}"
get_controls() {{
  sdl_controllerconfig="{MAPPING}"
  GPTOKEYB="$controlfolder/gptokeyb -1"
}}
""")
    else:
        # A choice of the player's own stays as it is.
        env["SDL12COMPAT_SCALE_METHOD"] = "linear"

    launcher = subprocess.Popen(["bash", os.path.join(ports, "Orvandelle.sh")], env=env, cwd=scratch,
                                start_new_session=True, stdin=subprocess.DEVNULL)
    try:
        wait_for(lambda: os.path.exists(started), "start of the game")
        # The game plays: PLAY_SECONDS in which the launcher must not end.
        end = time.monotonic() + PLAY_SECONDS
        while time.monotonic() < end:
            status = launcher.poll()
            if status is not None:
                raise AssertionError(f"the launcher ended after less than {PLAY_SECONDS} s, status {status}")
            time.sleep(0.2)
        os.killpg(launcher.pid, signal.SIGINT)
        wait_for(lambda: launcher.poll() is not None, "end after SIGINT")
    finally:
        if launcher.poll() is None:
            os.killpg(launcher.pid, signal.SIGKILL)
            launcher.wait()

    faults = []
    if launcher.returncode != 0:
        faults.append(f"the launcher ended with status {launcher.returncode}, not 0")
    with open(os.path.join(game_dir, "log.txt")) as f:
        log = f.read().splitlines()
    expected = [f"orvandelle: starting orvandelle.{cpu}" + (f" with {control}" if convention else ""),
                "orvandelle: the game ended with status 0"]
    if log != expected:
        faults.append("the log is not the launcher's two lines:\n    " + "\n    ".join(log))

    with open(started) as f:
        folder = f.read().strip()
    if folder != os.path.join(game_dir, "data"):
        faults.append(f"the game started in {folder}, not in data/")
    game_env = read_environment(started + ".env")
    conf = os.path.join(game_dir, "conf")
    wanted = {
        "SDL12COMPAT_USE_GAME_CONTROLLERS": "1",
        "SDL12COMPAT_SCALE_METHOD": "nearest" if convention else "linear",
        "XDG_CONFIG_HOME": conf,
        "XDG_DATA_HOME": conf,
        "XDG_CACHE_HOME": conf,
    }
    # Not set here: the program keeps SDL2 off udev itself.
    if "SDL_JOYSTICK_DISABLE_UDEV" in game_env:
        faults.append("SDL_JOYSTICK_DISABLE_UDEV reached the game's environment")
    if convention:
        wanted["SDL_GAMECONTROLLERCONFIG"] = MAPPING
    for name, value in wanted.items():
        if game_env.get(name) != value:
            faults.append(f"the game's {name} is {game_env.get(name)!r}, not {value!r}")
    if not convention and "SDL_GAMECONTROLLERCONFIG" in game_env:
        faults.append("a controller mapping without a firmware that gives one")
    first_library_folder = game_env.get("LD_LIBRARY_PATH", "").split(":")[0]
    if first_library_folder != os.path.join(game_dir, f"libs.{cpu}"):
        faults.append(f"the libraries' folder first on LD_LIBRARY_PATH is {first_library_folder!r}")

    if convention:
        def helper_lines():
            if not os.path.exists(helper_log):
                return []
            with open(helper_log) as f:
                return f.read().splitlines()
        if not helper_lines():
            faults.append("the hot-key helper was not started")
        else:
            # The helper notes its stop when it has finished its sleep.
            try:
                wait_for(lambda: "stopped" in helper_lines(), "stop of the hot-key helper")
            except AssertionError as error:
                faults.append(str(error))
            helper = helper_lines()
            if helper != [f"started -1 orvandelle.{cpu}", "stopped"]:
                faults.append("the hot-key helper's run: " + " / ".join(helper))
    # Whatever the launcher left running in its group (a helper it did not
    # stop) ends with the test.
    try:
        os.killpg(launcher.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass

    for fault in faults:
        print(f"FAIL {cpu}: {fault}")
    if faults:
        print(f"launcher_test: the unpacked package and the stand-ins' notes are kept in {scratch}")
    if not faults:
        print(f"launcher_test: {cpu} played {PLAY_SECONDS} s and ended with status 0, its log clean")
        subprocess.run(["rm", "-rf", scratch], check=False)
    return 1 if faults else 0


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print("usage: launcher_test.py ZIP CPU FIRMWARE_ROOT [--ports-convention]")
        return 0
    args = [a for a in argv[1:] if a != "--ports-convention"]
    if len(args) != 3 or args[1] not in QEMU:
        print("usage: launcher_test.py ZIP aarch64|armhf FIRMWARE_ROOT [--ports-convention]", file=sys.stderr)
        return 2
    return run(args[0], args[1], os.path.abspath(args[2]), "--ports-convention" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
