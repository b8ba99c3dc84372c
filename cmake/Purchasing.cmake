# Project helpers: every library, program and test goes through these so that
# warnings and the test environment are set in one place.

set(PURCHASING_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# purchasing_add_library(<name> SOURCES ... [DEPENDS ...])
function(purchasing_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_compile_options(${name} PRIVATE ${PURCHASING_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# purchasing_add_program(<name> SOURCES ... [DEPENDS ...])
function(purchasing_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PURCHASING_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# purchasing_add_test(<name> SOURCES ... [DEPENDS ...])
# A QtTest executable registered with CTest. The engine the database tests run
# on is taken from PURCHASING_TEST_ENGINE at run time (sqlite or postgres).
function(purchasing_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PURCHASING_WARNINGS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPENDS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 600)
endfunction()
