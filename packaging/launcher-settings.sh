# The settings both launchers, tools/play.sh and the installed orvandelle,
# give sdl12-compat before they start the game; each is set only when the
# caller has left it unset or empty. The launchers source this file with
# allexport on (set -a), and their usage prints its setting lines, so each
# setting is one line of the form
#   : "${NAME:=VALUE}"  # what it does
# with the comments lined up.
: "${SDL12COMPAT_WINDOW_SCALING:=3}"        # window size, times 320 x 240
: "${SDL12COMPAT_SCALE_METHOD:=nearest}"    # sharp pixels (linear: smooth ones)
: "${SDL12COMPAT_USE_GAME_CONTROLLERS:=1}"  # every known game pad with one layout
