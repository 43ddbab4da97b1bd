#!/bin/bash
# Starts Orvandelle on a Linux handheld, the way its ports manager starts a
# port (docs/handheld.md, "The launcher"), or alone where there is none.
# tools/handheld.sh puts this script beside the game folder:
#
#   orvandelle/orvandelle.aarch64, orvandelle.armhf   the game, one per CPU
#   orvandelle/libs.aarch64/, libs.armhf/             SDL 1.2 (sdl12-compat),
#                                                     SDL_image, SDL_mixer
#   orvandelle/data/                                  pictures and sounds; the
#                                                     game's working folder
#   orvandelle/conf/                                  the XDG folders
#   orvandelle/log.txt                                this run's output
#
# With a ports manager (its folder holds control.txt) the game folder is
# /$directory/ports/orvandelle and the CPU is the manager's DEVICE_ARCH
# (armhf on firmwares that run 32-bit ports under a 64-bit kernel); without
# one, the game folder beside this script and the CPU from uname -m. The
# firmware gives the C and C++ runtimes and SDL2.

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
    cat <<'USAGE'
usage: Orvandelle.sh [--help]

Starts Orvandelle with its ports manager's settings (control.txt in the
manager's folder: the game in /$directory/ports/orvandelle, the CPU from
DEVICE_ARCH, the controller mapping, the hot-key helper), or, without a
manager, from the orvandelle folder beside this script with the CPU from
uname -m (aarch64, or 32-bit ARM). The game runs in orvandelle/data and
writes its output to orvandelle/log.txt. D-pad or stick moves, A or B
fires, Back + Start quits.

Environment, each set here only when you have not set it yourself:
  SDL12COMPAT_USE_GAME_CONTROLLERS=1  the pad in the game-controller layout
  SDL12COMPAT_SCALE_METHOD=nearest    sharp pixels (linear: smooth ones)
  SDL_GAMECONTROLLERCONFIG            the firmware's mapping, where it has one
USAGE
    exit 0
fi
if [ $# -gt 0 ]; then
    echo "Orvandelle.sh: unknown argument: $1 (see --help)" >&2
    exit 2
fi

here=$(cd -P -- "$(dirname -- "$0")" && pwd) || exit 1

# 1. The manager's folder, in the order the convention searches it.
XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}
controlfolder=
for folder in /opt/system/Tools/PortMaster /opt/tools/PortMaster \
    "$XDG_DATA_HOME/PortMaster" /roms/ports/PortMaster; do
    if [ -f "$folder/control.txt" ]; then
        controlfolder=$folder
        break
    fi
done

# 2. Its settings: directory, ESUDO, GPTOKEYB, DEVICE_ARCH, CFW_NAME,
# get_controls, pm_platform_helper, pm_finish.
if [ -n "$controlfolder" ]; then
    # shellcheck disable=SC1091
    source "$controlfolder/control.txt"
fi

# 3. The program for this CPU: the manager's DEVICE_ARCH, else uname -m.
cpu_from="DEVICE_ARCH"
if [ -z "$controlfolder" ] || [ -z "${DEVICE_ARCH:-}" ]; then
    cpu_from="uname -m"
    case "$(uname -m)" in
    aarch64 | arm64) DEVICE_ARCH=aarch64 ;;
    armv7* | armv8l | armhf | arm) DEVICE_ARCH=armhf ;;
    *) DEVICE_ARCH=$(uname -m) ;;
    esac
fi
case "$DEVICE_ARCH" in
aarch64 | armhf) ;;
*)
    echo "orvandelle: no game for this CPU ($DEVICE_ARCH): aarch64 and armhf only" >&2
    exit 1
    ;;
esac

# 4. The firmware's own additions, told first that a 32-bit program runs.
if [ -n "$controlfolder" ]; then
    if [ "$DEVICE_ARCH" = armhf ]; then
        export PORT_32BIT=Y
    fi
    if [ -n "${CFW_NAME:-}" ] && [ -f "$controlfolder/mod_${CFW_NAME}.txt" ]; then
        # shellcheck disable=SC1090
        source "$controlfolder/mod_${CFW_NAME}.txt"
    fi
    if declare -F get_controls >/dev/null; then
        get_controls
    fi
fi

# 5. The game folder: where the manager installs ports, else beside this
# script (a copy made by hand, or a firmware without a manager).
program_name=orvandelle.$DEVICE_ARCH
GAMEDIR=$here/orvandelle
found="beside the launcher"
if [ -n "$controlfolder" ] && [ -n "${directory:-}" ]; then
    if [ -x "/$directory/ports/orvandelle/$program_name" ] || [ ! -x "$GAMEDIR/$program_name" ]; then
        GAMEDIR=/$directory/ports/orvandelle
        found="in /$directory/ports"
    fi
fi
program=$GAMEDIR/$program_name
if [ ! -x "$program" ] || [ ! -d "$GAMEDIR/data" ]; then
    echo "orvandelle: $program or $GAMEDIR/data is missing: copy the whole orvandelle folder again" >&2
    exit 1
fi

# 6. This run's output, the launcher's and the game's.
log=$GAMEDIR/log.txt
: >"$log" 2>/dev/null || log=/dev/null
exec >>"$log" 2>&1
if [ -n "$controlfolder" ]; then
    echo "orvandelle: ports manager in $controlfolder (${CFW_NAME:-firmware unnamed}), game folder $found, CPU $DEVICE_ARCH from $cpu_from"
else
    echo "orvandelle: no ports manager, game folder $found, CPU $DEVICE_ARCH from $cpu_from"
fi

# 7. Libraries, controller, settings.
export LD_LIBRARY_PATH="$GAMEDIR/libs.$DEVICE_ARCH${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SDL12COMPAT_USE_GAME_CONTROLLERS="${SDL12COMPAT_USE_GAME_CONTROLLERS:-1}"
export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"
if [ -z "${SDL_GAMECONTROLLERCONFIG:-}" ] && [ -n "${sdl_controllerconfig:-}" ]; then
    export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
fi
mkdir -p "$GAMEDIR/conf"
export XDG_CONFIG_HOME="$GAMEDIR/conf" XDG_DATA_HOME="$GAMEDIR/conf" XDG_CACHE_HOME="$GAMEDIR/conf"

# 8. The hot-key helper (it quits the game on the firmware's exit hot-key;
# GPTOKEYB carries the manager's sudo prefix), then the firmware's set-up
# for this program.
helper=
if [ -n "${GPTOKEYB:-}" ]; then
    $GPTOKEYB "$program_name" &
    helper=$!
fi
if [ -n "$controlfolder" ] && declare -F pm_platform_helper >/dev/null; then
    pm_platform_helper "$program"
fi

# 9. The game, in its data folder; then the manager's clean-up (it ends the
# helper through the same sudo), or, without one, our own.
echo "orvandelle: starting $program_name"
cd "$GAMEDIR/data" || exit 1
"$program"
status=$?
echo "orvandelle: the game ended with status $status"
if [ -n "$controlfolder" ] && declare -F pm_finish >/dev/null; then
    pm_finish
elif [ -n "$helper" ]; then
    kill "$helper" 2>/dev/null
fi
exit "$status"
