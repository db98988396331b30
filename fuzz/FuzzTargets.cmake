# Included right after project() by the fuzz preset (CMAKE_PROJECT_INCLUDE). The fuzz targets are added
# once the top-level list has defined the libraries, so that list needs no switch for them.
enable_testing()
cmake_language(EVAL CODE "cmake_language(DEFER CALL include [[${CMAKE_CURRENT_LIST_DIR}/Fuzzers.cmake]])")
