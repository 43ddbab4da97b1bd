# The web build's own targets (cmake/web.cmake chooses it), on the game's
# libraries as CMakeLists.txt defines them:
#
#   orvandelle-page   www/: index.html, orvandelle.js, .wasm and .data (the
#                     pictures and sounds) and favicon.png, a folder any
#                     static web host serves as it is
#   orvandelle-zip    orvandelle-web.zip: the same files, index.html at its
#                     root, for a game host's "HTML5 game" upload
#   orvandelle-trace  orvandelle-trace.js and .wasm: the trace tool for
#                     node, with the desktop tool's options, reading the
#                     game's files from the folder it runs in
#
# and the tests labelled web (tests/web).

set(ORV_HOST_ASSETGEN ${CMAKE_SOURCE_DIR}/build/tools/orvandelle-assets CACHE FILEPATH
  "An orvandelle-assets built for this machine, which writes the page's pictures and sounds")
if(NOT EXISTS "${ORV_HOST_ASSETGEN}")
  message(FATAL_ERROR "No asset generator at ${ORV_HOST_ASSETGEN}: build one for this machine "
    "(cmake --build build --target orvandelle-assetgen) and name it with -DORV_HOST_ASSETGEN=..., "
    "or run bash tools/web.sh, which does both")
endif()

# stb: Debian's headers, and their implementation compiled here (on the
# desktop it comes compiled in libstb). The platform decodes the pictures
# with stb_image; the trace tool writes its PNG files with stb_image_write.
find_path(ORV_STB_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT ORV_STB_DIR)
  message(FATAL_ERROR "stb's headers are missing: install libstb-dev (bash tools/setup.sh does)")
endif()
add_library(orvandelle_stb OBJECT ${CMAKE_SOURCE_DIR}/src/platform/web/StbImplementation.c)
target_include_directories(orvandelle_stb SYSTEM PRIVATE ${ORV_STB_DIR})
target_include_directories(orvandelle_platform SYSTEM PRIVATE ${ORV_STB_DIR})
target_link_libraries(orvandelle_platform PRIVATE orvandelle_stb)
# What tools/trace asks of pkg-config on the desktop.
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${ORV_STB_DIR})

set(ORV_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/app/web)
set(ORV_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/src/platform/web/WebPage.js)
set(ORV_WWW ${CMAKE_BINARY_DIR}/www)

# ---------------------------------------------------------------- assets
# The generator writes the same files as for the desktop; they are packed
# into orvandelle.data, which the page loads into its own file system.
set(ORV_ASSETS_WRITTEN ${ORV_GAME_DIR}/.written)
add_custom_command(OUTPUT ${ORV_ASSETS_WRITTEN}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORV_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORV_GAME_DIR}
  COMMAND ${ORV_HOST_ASSETGEN} ${ORV_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ORV_ASSETS_WRITTEN}
  DEPENDS ${ORV_HOST_ASSETGEN}
  COMMENT "Writing the game's pictures and sounds to ${ORV_GAME_DIR}"
  VERBATIM)
set(ORV_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${ORV_WWW}/favicon.png
  COMMAND ${ORV_HOST_ASSETGEN} --icons ${ORV_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${ORV_ICON_DIR}/orvandelle-32.png ${ORV_WWW}/favicon.png
  DEPENDS ${ORV_HOST_ASSETGEN}
  COMMENT "Writing the page's icon"
  VERBATIM)
add_custom_command(OUTPUT ${ORV_WWW}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${ORV_WEB_PAGE}/index.html ${ORV_WWW}/index.html
  DEPENDS ${ORV_WEB_PAGE}/index.html
  VERBATIM)
add_custom_target(orvandelle-web-files DEPENDS ${ORV_ASSETS_WRITTEN} ${ORV_WWW}/favicon.png
  ${ORV_WWW}/index.html)

# ---------------------------------------------------------------- the page
add_executable(orvandelle-page ${ORV_WEB_PAGE}/WebMain.cpp)
target_compile_options(orvandelle-page PRIVATE ${ORV_GAME_FLAGS})
target_link_libraries(orvandelle-page PRIVATE orvandelle_app orvandelle_game orvandelle_platform
  orvandelle_backend)
# No file system but the game's files; the text the game prints goes to the
# browser's console through the page (index.html).
target_link_options(orvandelle-page PRIVATE
  -sENVIRONMENT=web
  "SHELL:--js-library ${ORV_WEB_LIBRARY}"
  "SHELL:--preload-file ${ORV_GAME_DIR}@/"
  "SHELL:--exclude-file ${ORV_ASSETS_WRITTEN}")
set_target_properties(orvandelle-page PROPERTIES OUTPUT_NAME orvandelle SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ORV_WWW}
  LINK_DEPENDS "${ORV_WEB_LIBRARY};${ORV_ASSETS_WRITTEN}")
add_dependencies(orvandelle-page orvandelle-web-files)

# ---------------------------------------------------------------- the zip
# The page's five files and nothing else, at the zip's root, with the paths
# the page asks for (all relative).
set(ORV_WEB_FILES index.html orvandelle.js orvandelle.wasm orvandelle.data favicon.png)
set(ORV_WEB_ZIP ${CMAKE_BINARY_DIR}/orvandelle-web.zip)
add_custom_command(OUTPUT ${ORV_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ORV_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ORV_WEB_ZIP} --format=zip ${ORV_WEB_FILES}
  WORKING_DIRECTORY ${ORV_WWW}
  DEPENDS orvandelle-page ${ORV_WWW}/index.html ${ORV_WWW}/favicon.png
  COMMENT "Packing the page for game hosts into ${ORV_WEB_ZIP}"
  VERBATIM)
add_custom_target(orvandelle-zip ALL DEPENDS ${ORV_WEB_ZIP})

# ---------------------------------------------------------------- the trace tool
# Under node: the real file system (the folder it runs in, as the desktop
# tool), compiled at once so that node needs no fetch, and a page of stubs
# (tools/trace/NodePage.js) for what the SDL emulation expects of a browser.
add_subdirectory(tools/trace)
target_link_options(orvandelle-trace PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  "SHELL:--js-library ${ORV_WEB_LIBRARY}"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tools/trace/NodePage.js")
set_target_properties(orvandelle-trace PROPERTIES SUFFIX .js
  LINK_DEPENDS "${ORV_WEB_LIBRARY};${CMAKE_SOURCE_DIR}/tools/trace/NodePage.js")

# ---------------------------------------------------------------- tests
enable_testing()
add_subdirectory(tests/web)
