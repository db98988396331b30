# libFuzzer targets for the readers of what the game loads from disk: one target per fuzz_*.cpp, each run
# by ctest for LUMORA_FUZZ_SECONDS on its seed corpus in corpus/<target>/. Built by the fuzz preset only:
# clang with -fsanitize=fuzzer-no-link,address,undefined on everything, -fsanitize=fuzzer on the targets.
# The targets link the headless game, so that a record a reader accepts is also played and saved again.
set(LUMORA_FUZZ_SECONDS 60 CACHE STRING "How long ctest runs each fuzzer")

add_custom_target(fuzzers)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_*.cpp)
foreach(source IN LISTS fuzz_sources)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(${name} PRIVATE lumora_driver lumora_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  add_test(NAME ${name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/run-fuzzer $<TARGET_FILE:${name}>
                   ${CMAKE_CURRENT_LIST_DIR}/corpus/${name} ${CMAKE_BINARY_DIR}/fuzz/work/${name}
                   ${LUMORA_FUZZ_SECONDS})
endforeach()
