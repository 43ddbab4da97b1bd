# Fuzz build (-DORV_FUZZ=ON, configured with clang): the game's code with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, and
# the fuzz targets under tests/fuzz. Nothing else is built in it.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz build needs clang: configure it with CC=clang CXX=clang++")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
