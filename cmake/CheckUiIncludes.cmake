cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE_DIR=src -P CheckUiIncludes.cmake
# Game logic tells the HUD through events, so it never needs the HUD's headers. Only these include ui/:
# the HUD itself, the scene content that builds it, the hosts that boot and drive the game, the start-up
# and mode-switching managers, and the screens' own UI components (popups, the knitting menu, the
# ranking panel), which are named UI... or Menu....
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR '${SOURCE_DIR}' is not a folder")
endif()
set(allowed_folders ui content driver platform)
set(allowed_files frame/GameManager frame/MainLevelManager)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(found)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  get_filename_component(stem "${file}" NAME_WE)
  get_filename_component(dir "${file}" DIRECTORY)
  if(folder IN_LIST allowed_folders OR "${dir}/${stem}" IN_LIST allowed_files OR stem MATCHES "^(UI|Menu)")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*ui/")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND found "${file} includes ${line}")
  endforeach()
endforeach()

list(LENGTH files scanned)
if(found)
  list(JOIN found "\n  " report)
  message(FATAL_ERROR "Game files that reach into the HUD (raise an event instead):\n  ${report}")
endif()
message(STATUS "No game file includes a ui/ header (${scanned} files)")
