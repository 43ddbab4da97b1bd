# Lays out the folder the GP2X menu expects on the SD card and zips it:
#
#   orvandelle/orvandelle.gpe   the game; the menu starts it in this folder,
#                               where it finds its assets
#   orvandelle/orvandelle.png   the 32 x 32 icon the menu shows beside it
#   orvandelle/texture1.png, background.png, sounddat.lst and the sounds
#
# every name lower case, as the game and the menu ask for them.
#
#   cmake -DGAME=FILE -DASSETGEN=PROGRAM -DWORK=DIR -DZIP=FILE -P Gp2xPackage.cmake
#
# GAME is the file shipped as the game (the console build's executable, or a
# stand-in in the tests); ASSETGEN an orvandelle-assets that runs on this
# machine; WORK a scratch folder, emptied first; ZIP the archive to write.

foreach(input GAME ASSETGEN WORK ZIP)
  if(NOT DEFINED ${input} OR "${${input}}" STREQUAL "")
    message(FATAL_ERROR "Gp2xPackage.cmake needs -D${input}=...")
  endif()
endforeach()
if(NOT EXISTS "${GAME}" OR IS_DIRECTORY "${GAME}")
  message(FATAL_ERROR "No game program at ${GAME}")
endif()
if(NOT EXISTS "${ASSETGEN}" OR IS_DIRECTORY "${ASSETGEN}")
  message(FATAL_ERROR "No asset generator at ${ASSETGEN}: build one for this machine "
    "(cmake --build build --target orvandelle-assetgen) and name it with ORV_HOST_ASSETGEN")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${status})")
  endif()
endfunction()

set(folder "${WORK}/orvandelle")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${folder}")
run("${ASSETGEN}" "${folder}")
run("${ASSETGEN}" --icons "${WORK}/icons")
run("${CMAKE_COMMAND}" -E copy "${WORK}/icons/orvandelle-32.png" "${folder}/orvandelle.png")
file(REMOVE_RECURSE "${WORK}/icons")
# cmake -E copy keeps the program's permissions.
run("${CMAKE_COMMAND}" -E copy "${GAME}" "${folder}/orvandelle.gpe")

file(GLOB names RELATIVE "${WORK}" "${folder}/*")
list(SORT names)
foreach(name IN LISTS names)
  string(TOLOWER "${name}" lower)
  if(NOT name STREQUAL lower)
    message(FATAL_ERROR "${name} is not lower case: the console's menu and the game would miss it")
  endif()
endforeach()

file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip ${names}
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zipping ${folder} as ${ZIP} failed (${status})")
endif()
