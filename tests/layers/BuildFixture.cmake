# Builds TARGET in the build tree BUILD_DIR. With MISSING set the build must
# fail, and the compiler must name MISSING as the header it cannot find
# (GCC: "MISSING: No such file or directory", clang: "'MISSING' file not
# found"); without it the build must succeed.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(MISSING)
  string(REPLACE "." "\\." pattern "${MISSING}")
  if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built, although the game must not see ${MISSING}")
  endif()
  if(NOT output MATCHES "${pattern}(: No such file or directory|' file not found)")
    message(FATAL_ERROR "${TARGET} failed, but not for want of ${MISSING}:\n${output}")
  endif()
  message(STATUS "${TARGET} failed as it must: ${MISSING} is out of the game's reach")
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} did not build:\n${output}")
endif()
