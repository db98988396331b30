# libFuzzer targets for the readers of what the game loads from disk: one target per fuzz_*.cpp, each run
# by ctest for LUMORA_FUZZ_SECONDS on its seed corpus in corpus/<target>/. Built by the fuzz preset only:
# clang with -fsanitize=fuzzer-no-link,address,undefined on everything, -fsanitize=fuzzer on the targets.
set(LUMORA_FUZZ_SECONDS 60 CACHE STRING "How long ctest runs each fuzzer")

# The readers and what they stand on, not the whole game: a short build, and the fuzzers do not depend on
# every subsystem compiling under clang.
add_library(lumora_fuzz_readers STATIC
            ${CMAKE_SOURCE_DIR}/src/engine/JsonText.cpp ${CMAKE_SOURCE_DIR}/src/engine/Log.cpp
            ${CMAKE_SOURCE_DIR}/src/persistence/SaveRecords.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/headless/JsonRemoteConfig.cpp)
target_include_directories(lumora_fuzz_readers PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(lumora_fuzz_readers PUBLIC nlohmann_json::nlohmann_json PRIVATE lumora_warnings)

add_custom_target(fuzzers)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_*.cpp)
foreach(source IN LISTS fuzz_sources)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(${name} PRIVATE lumora_fuzz_readers lumora_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  add_test(NAME ${name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/run-fuzzer $<TARGET_FILE:${name}>
                   ${CMAKE_CURRENT_LIST_DIR}/corpus/${name} ${CMAKE_BINARY_DIR}/fuzz/work/${name}
                   ${LUMORA_FUZZ_SECONDS})
endforeach()
