# The web build: the game as a static page (build-web/www) and the replay
# tool for node (build-web/orvandelle-trace.js), with Debian's emscripten.
#
#   export PATH=/usr/bin:$PATH NODE_PATH=/usr/share/nodejs
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/web.cmake \
#         -DORV_HOST_ASSETGEN=$PWD/build/tools/orvandelle-assets
#   cmake --build build-web
#
# (bash tools/web.sh does all of it.) The pictures and sounds are written by
# an asset generator built for this machine, as for the console's package:
# the page carries the very files the desktop reads.

set(ORV_WEB ON CACHE BOOL "The web build (cmake/web.cmake)" FORCE)
# A page carries no debugging information: Release unless asked otherwise.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Release: the page as served")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
