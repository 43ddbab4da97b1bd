# Sourced by the scripts in tools/, which take no arguments but --help. Each
# defines usage() first, then calls: no_arguments "$@"
# --help prints the usage and exits 0; anything else prints one line and the
# usage on standard error and exits 2.
no_arguments() {
  if [ $# -eq 1 ] && [ "$1" = --help ]; then
    usage
    exit 0
  fi
  if [ $# -gt 0 ]; then
    local unknown="$1"
    [ "$1" != --help ] || unknown="$2"
    echo "$(basename "$0"): unknown argument '$unknown'" >&2
    usage >&2
    exit 2
  fi
}
