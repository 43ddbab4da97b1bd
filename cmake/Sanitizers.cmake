# Sanitizer build (-DORV_SANITIZE=ON): AddressSanitizer and
# UndefinedBehaviorSanitizer everywhere, and SanitizerDefaults.cpp (the
# sanitizer options and the one library leak suppression) linked into every
# executable. Call orv_sanitizer_defaults_everywhere() after the last target
# is defined.

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)

add_library(orvandelle_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)

function(orv_sanitizer_defaults_in directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:orvandelle_sanitizer_defaults>)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    orv_sanitizer_defaults_in(${subdirectory})
  endforeach()
endfunction()

function(orv_sanitizer_defaults_everywhere)
  orv_sanitizer_defaults_in(${CMAKE_SOURCE_DIR})
endfunction()
