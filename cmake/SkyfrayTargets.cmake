# Helpers that give every Skyfray target the same warnings and layout.

function(skyfray_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Woverloaded-virtual)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  # The engine and the networking library handle sizes, pixels and wire numbers everywhere, so
  # their narrowing conversions are spelled out.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/(engine|netlib)(/|$)")
    target_compile_options(${target} PRIVATE -Wconversion)
  endif()
  if(SKYFRAY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# skyfray_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A library whose public headers live under include/ beside its CMakeLists.
function(skyfray_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  skyfray_warnings(${name})
endfunction()

# Links the piece that points HOME and the XDG folders of a test or benchmark process at
# folders of its own, made before main and removed at exit.
function(skyfray_isolate_user_folders target)
  if(NOT TARGET skyfray_isolated_user_folders)
    add_library(skyfray_isolated_user_folders OBJECT
                ${PROJECT_SOURCE_DIR}/tests/support/isolated_user_folders.cpp)
    skyfray_warnings(skyfray_isolated_user_folders)
  endif()
  target_link_libraries(${target} PRIVATE skyfray_isolated_user_folders)
endfunction()

# skyfray_test(NAME [TIMEOUT SECONDS] SOURCES ... DEPS ...)
# A GoogleTest executable registered with ctest (each test at most TIMEOUT s, 120 by default);
# it never sees the user's own folders.
function(skyfray_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Every test reaches the shared helpers of tests/support as "support/NAME.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  skyfray_isolate_user_folders(${name})
  skyfray_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# skyfray_game_files(TARGET)
# A test or benchmark that reads the game's files where the trees keep them: the authored data
# (SKYFRAY_SOURCE_DATA_DIR) and assets (SKYFRAY_SOURCE_ASSETS_DIR) of the source tree, and the art
# and sound the build makes (SKYFRAY_BUILD_SHARE_DIR), built before it.
function(skyfray_game_files target)
  target_compile_definitions(${target} PRIVATE
    SKYFRAY_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/assets/data"
    SKYFRAY_SOURCE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    SKYFRAY_BUILD_SHARE_DIR="${CMAKE_BINARY_DIR}/share/skyfray")
  add_dependencies(${target} skyfray_art)
endfunction()

# skyfray_bench(NAME SOURCES ... DEPS ...)
# A Google Benchmark executable; like a test, it never sees the user's own folders.
function(skyfray_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  skyfray_isolate_user_folders(${name})
  skyfray_warnings(${name})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order,
# so that a subsystem lands by adding its own folder.
function(skyfray_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
