#!/bin/bash
# Starts Orvandelle on a Linux handheld: this script in the firmware's ports
# folder, the game in orvandelle/ beside it (tools/handheld.sh makes both).
#
#   orvandelle/orvandelle.aarch64, orvandelle.armhf   the game, one per CPU
#   orvandelle/libs.aarch64/, libs.armhf/             SDL 1.2 (sdl12-compat),
#                                                     SDL_image, SDL_mixer
#   orvandelle/data/                                  pictures and sounds; the
#                                                     game's working folder
#   orvandelle/conf/                                  the XDG folders
#   orvandelle/log.txt                                this run's output
#
# The firmware gives the C and C++ runtimes and SDL2. Where it follows the
# ports convention (a PortMaster folder with control.txt), its controller
# mapping and its hot-key helper are used; without one the game runs alone.

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
    cat <<'USAGE'
usage: Orvandelle.sh [--help]

Starts Orvandelle from the orvandelle folder beside this script, with the
game for this CPU (uname -m: aarch64, or 32-bit ARM) and its libraries,
in orvandelle/data, writing its output to orvandelle/log.txt. D-pad or
stick moves, A or B fires, Back + Start quits.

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
game_dir=$here/orvandelle
log=$game_dir/log.txt

# The ports convention's helper folder, looked for before XDG_DATA_HOME
# points into the game.
control_folder=
for folder in /opt/system/Tools/PortMaster /opt/tools/PortMaster \
    "${XDG_DATA_HOME:-$HOME/.local/share}/PortMaster" /roms/ports/PortMaster; do
    if [ -f "$folder/control.txt" ]; then
        control_folder=$folder
        break
    fi
done

: >"$log" 2>/dev/null || log=/dev/null
exec >>"$log" 2>&1

case "$(uname -m)" in
aarch64 | arm64) cpu=aarch64 ;;
armv7* | armv8l | armhf | arm) cpu=armhf ;;
*)
    echo "orvandelle: no game for this CPU ($(uname -m)): aarch64 and 32-bit ARM only"
    exit 1
    ;;
esac
program=$game_dir/orvandelle.$cpu
if [ ! -x "$program" ] || [ ! -d "$game_dir/data" ]; then
    echo "orvandelle: $program or $game_dir/data is missing: copy the whole orvandelle folder again"
    exit 1
fi

# The firmware's own helpers, when it has them: the mapping of its built-in
# pad (sdl_controllerconfig) and the program that quits a game on the
# firmware's hot-key (GPTOKEYB).
sdl_controllerconfig=
GPTOKEYB=
if [ -n "$control_folder" ]; then
    # shellcheck disable=SC1091
    source "$control_folder/control.txt"
    if [ -n "${CFW_NAME:-}" ] && [ -f "$control_folder/mod_$CFW_NAME.txt" ]; then
        # shellcheck disable=SC1090
        source "$control_folder/mod_$CFW_NAME.txt"
    fi
    if declare -F get_controls >/dev/null; then
        get_controls
    fi
fi

export LD_LIBRARY_PATH="$game_dir/libs.$cpu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SDL12COMPAT_USE_GAME_CONTROLLERS="${SDL12COMPAT_USE_GAME_CONTROLLERS:-1}"
export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"
if [ -z "${SDL_GAMECONTROLLERCONFIG:-}" ] && [ -n "$sdl_controllerconfig" ]; then
    export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
fi
mkdir -p "$game_dir/conf"
export XDG_CONFIG_HOME="$game_dir/conf" XDG_DATA_HOME="$game_dir/conf" XDG_CACHE_HOME="$game_dir/conf"

helper=
if [ -n "$GPTOKEYB" ]; then
    $GPTOKEYB "orvandelle.$cpu" &
    helper=$!
fi

echo "orvandelle: starting orvandelle.$cpu${control_folder:+ with $control_folder}"
cd "$game_dir/data" || exit 1
"$program"
status=$?
[ -z "$helper" ] || kill "$helper" 2>/dev/null
echo "orvandelle: the game ended with status $status"
exit "$status"
