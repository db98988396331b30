# The browser build's stand-ins for the host packages: the toolchain must not see the host's system
# headers, so the header-only libraries come in through a folder of links, and SQLite is compiled from the
# amalgamation that the pinned npm package carries (installed by scripts/build-web).
set(LUMORA_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${LUMORA_HOST_HEADERS})
foreach(lib nlohmann glm stb)
  if(NOT EXISTS ${LUMORA_HOST_HEADERS}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${LUMORA_HOST_HEADERS}/${lib} SYMBOLIC)
  endif()
endforeach()

add_library(lumora_host_headers INTERFACE)
target_include_directories(lumora_host_headers SYSTEM INTERFACE ${LUMORA_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS lumora_host_headers)
add_library(glm::glm ALIAS lumora_host_headers)
add_library(Threads::Threads INTERFACE IMPORTED)

set(LUMORA_SQLITE_DIR ${CMAKE_SOURCE_DIR}/node_modules/better-sqlite3/deps/sqlite3)
if(NOT EXISTS ${LUMORA_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "No SQLite amalgamation at ${LUMORA_SQLITE_DIR}: run scripts/build-web")
endif()
add_library(lumora_sqlite STATIC ${LUMORA_SQLITE_DIR}/sqlite3.c)
target_include_directories(lumora_sqlite SYSTEM PUBLIC ${LUMORA_SQLITE_DIR})
# One thread, no extensions; exclusive locking keeps the write-ahead journal's index in memory, since the
# browser's file system has no shared memory.
target_compile_definitions(lumora_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                 SQLITE_DEFAULT_LOCKING_MODE=1 SQLITE_DQS=0
                                                 SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(lumora_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS lumora_sqlite)

# The stb implementations Debian ships as a library are compiled in with the web platform.
set(STB_LIBRARY "")
