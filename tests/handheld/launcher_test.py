#!/usr/bin/env python3
"""The handheld package's real launcher, started as a firmware's front end
starts a port, on x86-64, in one of four firmware layouts with a stand-in
ports manager of our own (or none):

  arkos    launcher and game in /roms/ports, a sudo prefix (ESUDO) that the
           hot-key helper is started and ended through
  muos     launcher in the roms' ports menu folder (ROMS/Ports), the game in
           /mnt/mmc/ports/orvandelle, an aarch64 kernel (uname -m) whose
           manager says DEVICE_ARCH=armhf: the armhf program runs, and
           PORT_32BIT=Y is set before the firmware's mod file is read
  rocknix  launcher and game in /storage/roms/ports, the firmware's mod file
           defines pm_platform_helper, which must get the program's path
  none     no manager: the launcher finds the game beside itself and the
           CPU by uname -m, and says so in its log

"/roms" and the others lie in a scratch folder: the stand-in control.txt
names it in `directory`, as a firmware's names its roms root. The manager's
folder is found through XDG_DATA_HOME, the third place the convention
searches. control.txt sets the convention's variables and functions
(get_controls, pm_platform_helper where the firmware has one, pm_finish)
and each notes its call in a file. The game is a stand-in that notes its
folder and environment and runs the real program under qemu on the stand-in
firmware root; the environment does not set SDL_JOYSTICK_DISABLE_UDEV, so
the program must keep SDL2 off udev itself to end with status 0.

The game plays for 10 seconds; SIGINT to the launcher's process group, as a
terminal's Ctrl+C sends it, must end the game with status 0, the launcher
after it with status 0 and pm_finish ending the hot-key helper, and leave
log.txt in the game folder with the launcher's three lines and nothing
else. (A pad's Back + Start cannot be pressed here: no pad under qemu.)

  launcher_test.py ZIP LAYOUT HANDHELD_DIR

HANDHELD_DIR holds the stand-in firmware roots (firmware-aarch64,
firmware-armhf). Every wait polls up to a generous deadline; nothing is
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
MAPPING = "03000000000000000000000000000000,Stand-in pad,a:b0,b:b1,platform:Linux,"
# layout: (what uname -m says, the program's CPU, the roms root below the
# scratch folder, where the launcher lies below it, where the game lies
# below it, the firmware's name, a sudo prefix, the manager's DEVICE_ARCH)
LAYOUTS = {
    "arkos": ("aarch64", "aarch64", "roms", "ports", "ports", "ArkOS", True, "aarch64"),
    "muos": ("aarch64", "armhf", "mnt/mmc", "ROMS/Ports", "ports", "muOS", False, "armhf"),
    "rocknix": ("aarch64", "aarch64", "storage/roms", "ports", "ports", "ROCKNIX", False, "aarch64"),
    "none": ("armv7l", "armhf", "roms", "ports", "ports", None, False, None),
}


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


def unpack(zip_path, launcher_folder, game_parent):
    """The zip as the manager installs it: the launcher into the ports menu
    folder, the game folder where the firmware keeps ports (the same folder
    on most firmwares). zipfile keeps no modes: put back the zip's."""
    with zipfile.ZipFile(zip_path) as archive:
        for info in archive.infolist():
            folder = launcher_folder if info.filename == "Orvandelle.sh" else game_parent
            archive.extract(info, folder)
            mode = info.external_attr >> 16
            if mode:
                os.chmod(os.path.join(folder, info.filename), mode & 0o777)


def read_environment(path):
    with open(path, "rb") as f:
        entries = f.read().split(b"\0")
    return dict(e.decode().split("=", 1) for e in entries if b"=" in e)


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def stand_in_manager(control, calls, cfw, sudo, device_arch, roms):
    """control.txt and its helpers: each call noted in CALLS."""
    os.makedirs(control)
    helper_pid = os.path.join(control, "gptokeyb.pid")
    write_script(os.path.join(control, "gptokeyb"), f"""#!/bin/sh
echo "gptokeyb started $*" >> {calls}
echo $$ > {helper_pid}
trap 'echo "gptokeyb stopped" >> {calls}; exit 0' TERM
while :; do sleep 1; done
""")
    esudo = ""
    if sudo:
        esudo = os.path.join(control, "sudo")
        write_script(esudo, f'#!/bin/sh\necho "sudo $*" >> {calls}\nexec "$@"\n')
    with open(os.path.join(control, "funcs.txt"), "w") as f:
        f.write(f"""pm_finish() {{
  echo "pm_finish" >> {calls}
  [ -f {helper_pid} ] && $ESUDO kill "$(cat {helper_pid})"
}}
""")
    with open(os.path.join(control, "control.txt"), "w") as f:
        f.write(f"""echo "control.txt" >> {calls}
controlfolder="{control}"
directory="{roms.lstrip('/')}"
ESUDO="{esudo}"
GPTOKEYB="$ESUDO $controlfolder/gptokeyb"
DEVICE_ARCH="{device_arch}"
CFW_NAME="{cfw}"
source "$controlfolder/funcs.txt"
get_controls() {{
  echo "get_controls" >> {calls}
  sdl_controllerconfig="{MAPPING}"
}}
""")
    with open(os.path.join(control, f"mod_{cfw}.txt"), "w") as f:
        f.write(f'echo "mod_{cfw}.txt PORT_32BIT=${{PORT_32BIT:-}}" >> {calls}\n')
        if cfw == "ROCKNIX":
            f.write(f'pm_platform_helper() {{ echo "pm_platform_helper $*" >> {calls}; }}\n')


def run(zip_path, layout, handheld):
    uname, cpu, roms_root, launcher_below, game_below, cfw, sudo, device_arch = LAYOUTS[layout]
    firmware = os.path.join(handheld, f"firmware-{cpu}")
    scratch = tempfile.mkdtemp(prefix=f"orvandelle-{layout}-")
    roms = os.path.join(scratch, roms_root)
    launcher_folder = os.path.join(roms, launcher_below)
    game_dir = os.path.join(roms, game_below, "orvandelle")
    os.makedirs(launcher_folder, exist_ok=True)
    unpack(zip_path, launcher_folder, os.path.join(roms, game_below))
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
    write_script(os.path.join(bin_dir, "uname"), f'#!/bin/sh\n[ "$1" = -m ] && echo {uname} || echo Linux\n')

    env = {
        "PATH": bin_dir + ":/usr/bin:/bin",
        "HOME": scratch,
        "LANG": "C",
        # No display here: SDL2 paints into memory and plays into nothing.
        "SDL_VIDEODRIVER": "dummy",
        "SDL_AUDIODRIVER": "dummy",
        "XDG_DATA_HOME": os.path.join(scratch, "share"),
    }
    calls = os.path.join(scratch, "calls")
    control = os.path.join(scratch, "share", "PortMaster")
    if cfw:
        stand_in_manager(control, calls, cfw, sudo, device_arch, roms)
    else:
        # A choice of the player's own stays as it is.
        env["SDL12COMPAT_SCALE_METHOD"] = "linear"

    launcher = subprocess.Popen(["bash", os.path.join(launcher_folder, "Orvandelle.sh")], env=env, cwd=scratch,
                                start_new_session=True, stdin=subprocess.DEVNULL)
    try:
        wait_for(lambda: os.path.exists(started) or launcher.poll() is not None, "start of the game")
        if not os.path.exists(started):
            raise AssertionError(f"the launcher ended with status {launcher.returncode} before the game started")
        # The game plays: PLAY_SECONDS in which the launcher must not end.
        end = time.monotonic() + PLAY_SECONDS
        while time.monotonic() < end:
            status = launcher.poll()
            if status is not None:
                raise AssertionError(f"the launcher ended after less than {PLAY_SECONDS} s, status {status}")
            time.sleep(0.2)
        os.killpg(launcher.pid, signal.SIGINT)
        wait_for(lambda: launcher.poll() is not None, "end after SIGINT")
        if cfw:
            # The helper notes its end once its sleep is over.
            wait_for(lambda: "gptokeyb stopped" in read_lines(calls), "end of the hot-key helper")
    except AssertionError as error:
        print(f"FAIL {layout}: {error}")
    finally:
        if launcher.poll() is None:
            os.killpg(launcher.pid, signal.SIGKILL)
            launcher.wait()

    faults = []
    if launcher.returncode != 0:
        faults.append(f"the launcher ended with status {launcher.returncode}, not 0")
    log = read_lines(os.path.join(game_dir, "log.txt"))
    if cfw:
        first = (f"orvandelle: ports manager in {control} ({cfw}), game folder in /{roms.lstrip('/')}/ports, "
                 f"CPU {cpu} from DEVICE_ARCH")
    else:
        first = f"orvandelle: no ports manager, game folder beside the launcher, CPU {cpu} from uname -m"
    expected = [first, f"orvandelle: starting orvandelle.{cpu}", "orvandelle: the game ended with status 0"]
    if log != expected:
        faults.append("the log is not the launcher's three lines:\n    " + "\n    ".join(log))

    folder = read_lines(started)
    if folder != [os.path.join(game_dir, "data")]:
        faults.append(f"the game started in {folder}, not in {game_dir}/data")
    game_env = read_environment(started + ".env") if os.path.exists(started + ".env") else {}
    conf = os.path.join(game_dir, "conf")
    wanted = {
        "SDL12COMPAT_USE_GAME_CONTROLLERS": "1",
        "SDL12COMPAT_SCALE_METHOD": "nearest" if cfw else "linear",
        "XDG_CONFIG_HOME": conf,
        "XDG_DATA_HOME": conf,
        "XDG_CACHE_HOME": conf,
        "SDL_GAMECONTROLLERCONFIG": MAPPING if cfw else None,
        "PORT_32BIT": "Y" if cfw and cpu == "armhf" else None,
        "SDL_JOYSTICK_DISABLE_UDEV": None,
    }
    for name, value in wanted.items():
        if game_env.get(name) != value:
            faults.append(f"the game's {name} is {game_env.get(name)!r}, not {value!r}")
    first_library_folder = game_env.get("LD_LIBRARY_PATH", "").split(":")[0]
    if first_library_folder != os.path.join(game_dir, f"libs.{cpu}"):
        faults.append(f"the libraries' folder first on LD_LIBRARY_PATH is {first_library_folder!r}")

    if cfw:
        helper = os.path.join(control, "gptokeyb")
        started_helper = (f"sudo {helper} orvandelle.{cpu}", f"gptokeyb started orvandelle.{cpu}") if sudo \
            else (f"gptokeyb started orvandelle.{cpu}",)
        # In order: the manager's set-up, then the helper's start and the
        # platform helper (the helper starts in the background: either may
        # come first), then the manager's clean-up ending the helper.
        head = ["control.txt", f"mod_{cfw}.txt PORT_32BIT={'Y' if cpu == 'armhf' else ''}", "get_controls"]
        middle = list(started_helper) + ([f"pm_platform_helper {game}"] if cfw == "ROCKNIX" else [])
        tail = ["pm_finish"] + (["sudo kill"] if sudo else []) + ["gptokeyb stopped"]
        noted = ["sudo kill" if line.startswith("sudo kill ") else line for line in read_lines(calls)]
        split = len(head) + len(middle)
        if noted[:len(head)] != head or sorted(noted[len(head):split]) != sorted(middle) or noted[split:] != tail:
            faults.append("the manager's calls:\n    " + "\n    ".join(read_lines(calls))
                          + "\n  wanted:\n    " + "\n    ".join(head + middle + tail))
    # Whatever the launcher left running in its group ends with the test.
    try:
        os.killpg(launcher.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass

    for fault in faults:
        print(f"FAIL {layout}: {fault}")
    if faults:
        print(f"launcher_test: the unpacked package and the stand-ins' notes are kept in {scratch}")
    else:
        print(f"launcher_test: {layout} ran orvandelle.{cpu} for {PLAY_SECONDS} s; it and the launcher "
              "ended with status 0, the log and the manager's calls as wanted")
        subprocess.run(["rm", "-rf", scratch], check=False)
    return 1 if faults else 0


def main(argv):
    usage = f"usage: launcher_test.py ZIP {'|'.join(LAYOUTS)} HANDHELD_DIR"
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(usage)
        return 0
    if len(argv) != 4 or argv[2] not in LAYOUTS:
        print(usage, file=sys.stderr)
        return 2
    return run(argv[1], argv[2], os.path.abspath(argv[3]))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
