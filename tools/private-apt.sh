# Sourced by the scripts that fetch Debian packages for another machine
# (tools/arm-root.sh, tools/handheld-libs.sh): an APT configuration of their
# own, with its own sources list, package lists and cache under a folder of
# the build, so that another Debian release, another architecture or a
# source package can be had without touching the machine's own /etc/apt or
# dpkg's list of architectures.
#
#   private_apt FOLDER SUITE ARCH [sources]
#       sets APT_CONFIG for the commands that follow; reads the package
#       lists when missing or older than a day
#
# FOLDER holds apt.conf, sources.list, lists/ and cache/. The sources list
# has SUITE's binary packages for ARCH and, with "sources", its source
# packages, from the Debian archive, checked with Debian's archive keyring. ARCH is a foreign
# architecture there, as dpkg's own would be, so that APT names its
# packages NAME:ARCH.

PRIVATE_APT_ARCHIVE="http://deb.debian.org/debian"
PRIVATE_APT_KEYRING="/usr/share/keyrings/debian-archive-keyring.gpg"

private_apt() {
    local folder="$1" suite="$2" arch="$3" with_sources="${4:-}"
    mkdir -p "$folder/lists/partial" "$folder/cache/archives/partial" "$folder/preferences.d" || return 1
    : >>"$folder/status"
    local sources="deb [arch=$arch signed-by=$PRIVATE_APT_KEYRING] $PRIVATE_APT_ARCHIVE $suite main"
    [ "$with_sources" != sources ] ||
        sources="$sources
deb-src [signed-by=$PRIVATE_APT_KEYRING] $PRIVATE_APT_ARCHIVE $suite main"
    # A changed sources list (another suite or archive) reads the lists anew.
    if [ ! -f "$folder/sources.list" ] || [ "$(cat "$folder/sources.list")" != "$sources" ]; then
        printf '%s\n' "$sources" >"$folder/sources.list"
        rm -f "$folder/lists/"*_Packages* "$folder/lists/"*_Sources* "$folder/lists/"*Release*
    fi
    cat >"$folder/apt.conf" <<EOF
Dir::Etc::SourceList "$folder/sources.list";
Dir::Etc::SourceParts "/nonexistent";
Dir::Etc::Preferences "$folder/preferences";
Dir::Etc::PreferencesParts "$folder/preferences.d";
Dir::State::Lists "$folder/lists";
Dir::State::status "$folder/status";
Dir::Cache "$folder/cache";
APT::Architectures { "$(dpkg --print-architecture)"; "$arch"; };
APT::Sandbox::User "root";
EOF
    export APT_CONFIG="$folder/apt.conf"
    if [ -z "$(find "$folder/lists" -maxdepth 1 -name '*_Packages*' -mtime -1 2>/dev/null)" ]; then
        apt-get update -o DPkg::Lock::Timeout=600 >"$folder/update.log" 2>&1 || return 1
    fi
}
