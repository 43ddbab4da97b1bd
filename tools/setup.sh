#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, when
# any is missing. Safe to run again: it installs nothing that is already there.
set -euo pipefail
usage() {
  cat <<'EOF'
usage: tools/setup.sh [--help]
Installs with apt-get the Debian packages that Orvandelle's build, tools and
tests need, when any is missing (as root, or through sudo).
EOF
}
source "$(dirname "$0")/arguments.sh"
no_arguments "$@"

packages=(
  build-essential cmake pkg-config
  libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libgtest-dev libbenchmark-dev libstb-dev zlib1g-dev
  xvfb xdotool x11-apps x11-utils imagemagick python3 libx11-6
  # The install and package tests: the .deb's dependencies (dpkg-shlibdeps),
  # the desktop entry, the AppStream file and the man page.
  dpkg-dev desktop-file-utils appstream groff-base
  # The fullscreen test's window manager.
  openbox
  # The ARM build: the cross compiler and the emulator its tests run under
  # (tools/arm-root.sh unpacks the armel libraries themselves).
  g++-arm-linux-gnueabi qemu-user
  # the sanitizer build's generator; clang and its libFuzzer runtime for the
  # fuzz targets
  ninja-build clang libclang-rt-14-dev
  # The rotated blit's benchmark measures SDL_gfx's rotozoom beside it.
  libsdl-gfx1.2-dev
  # The handheld package (tools/handheld.sh): the aarch64 and armhf cross
  # compilers, sdl12-compat's lowered needs, the zip and its tests' unzip.
  g++-aarch64-linux-gnu g++-arm-linux-gnueabihf patchelf zip unzip
  # The web page (tools/web.sh): emscripten and node, which also runs the
  # web build's trace tool; its tests load the page in headless Chromium.
  emscripten nodejs chromium
  # The GP2X console (tools/console-toolchain.sh, tools/console.sh): clang 14
  # and GNU ld and as for ARM (as for libgcc's ARM float) build it from
  # Debian's sources (patch, xz); its tests read the kernel's old-ABI call
  # list from the armel kernel headers and build one fixture for the host.
  clang-14 binutils-arm-linux-gnueabi patch xz-utils linux-libc-dev-armel-cross
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
