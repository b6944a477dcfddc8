# Shared build settings: warnings, sanitizers, the library and test helpers.

include(ZilkBuildSpeed)

set(ZILK_WARNINGS -Wall -Wextra)
# Tag objects are kernel tags reached through pointers; keep the null checks the code writes.
set(ZILK_COMMON_FLAGS -fno-delete-null-pointer-checks)

if(ZILK_SANITIZE)
  # -g1: line tables are all the sanitizers' reports need, at a fraction of full debug
  # information's compile and link time.
  set(ZILK_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                     -fno-sanitize=vptr -fno-omit-frame-pointer ${ZILK_SANITIZED_CODE_FLAGS})
  add_compile_options(${ZILK_SAN_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# zilk_add_library(name SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [UNITY] [INNER])
# A shared library with its public headers in include/ and its inner code in src/. UNITY: its
# sources compile in unity batches (ZILK_UNITY_LIBS), for libraries whose units keep their
# file-local names apart.
#
# The library is built with hidden symbols: only what its public headers mark with its export
# mark (zilkbase/zilkbase_export.h) leaves it. Template instances and inline functions of the
# headers it includes (Open CASCADE's among them) stay inside, and so does whatever the static
# libraries linked into it define. INNER: also ${name}_inner, a static library of the same
# objects (compiled once) with the src/ include path, for the white-box tests and benchmarks that
# reach the library's inner code; a binary links either the library or its inner twin, not both.
function(zilk_add_library name)
  cmake_parse_arguments(ARG "UNITY;INNER" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "Library ${name} has no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${ZILK_WARNINGS} ${ZILK_COMMON_FLAGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  if(ARG_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZILK_UNITY_LIBS}
                                             UNITY_BUILD_BATCH_SIZE ${ZILK_UNITY_BATCH_SIZE})
  endif()
  if(ARG_INNER)
    add_library(${name}_inner STATIC $<TARGET_OBJECTS:${name}>)
    target_include_directories(${name}_inner
      PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name}_inner PUBLIC ${ARG_PUBLIC_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# zilk_add_test(name SOURCES ... LIBS ...)
# One GoogleTest binary; every test suite becomes a CTest test, or ZILK_SUITES_PER_TEST of them
# share one.
function(zilk_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(suites_per_test ${ZILK_SUITES_PER_TEST})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "Test binary ${name} has no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zilk_test_main GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${ZILK_WARNINGS} ${ZILK_COMMON_FLAGS}
                                         ${ZILK_TEST_CODE_FLAGS} ${ZILK_UNITY_TEST_FLAGS})
  if(ZILK_SANITIZE)
    target_compile_options(${name} PRIVATE ${ZILK_SANITIZED_TEST_CODE_FLAGS})
  endif()
  # A position-dependent executable: its own relocations are done by the linker instead of at each
  # start (millions of them in a sanitized test binary, whose every check carries a pointer).
  target_link_options(${name} PRIVATE -no-pie)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZILK_UNITY_TESTS}
                                           UNITY_BUILD_BATCH_SIZE ${ZILK_UNITY_TEST_BATCH_SIZE})
  target_compile_definitions(${name} PRIVATE
    ZILK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    ZILK_OCCT_DATA_DIR="/usr/share/opencascade/data/occ")
  # One CTest test per test suite, listed from the binary once it is linked
  # (cmake/ZilkTestSuites.cmake). The sanitizers' settings are the test main's own
  # (tests/common/test_main.cpp).
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  # The tests' costs are read when the binary is linked: a change of the table links it again.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
               "${PROJECT_SOURCE_DIR}/tests/suite_costs.txt")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  add_custom_command(
    TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "CTEST_FILE=${suites_file}"
            -D "PRESETS_FILE=${PROJECT_SOURCE_DIR}/CMakePresets.json"
            -D "COSTS_FILE=${PROJECT_SOURCE_DIR}/tests/suite_costs.txt"
            -D "SUITES_PER_TEST=${suites_per_test}"
            -P "${PROJECT_SOURCE_DIR}/cmake/ZilkTestSuites.cmake"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# zilk_find_occt(): Open CASCADE, for the libraries that use it inside (never in public headers).
macro(zilk_find_occt)
  if(NOT OpenCASCADE_FOUND)
    find_package(OpenCASCADE REQUIRED)
    if(OpenCASCADE_VERSION VERSION_LESS 7.6)
      message(FATAL_ERROR "Open CASCADE 7.6 or later is needed, found ${OpenCASCADE_VERSION}")
    endif()
  endif()
endmacro()

# zilk_glob_sources(out dir [EXCLUDE regex]): every .cpp below dir, so that new files join the
# build without touching the lists. The folder itself must exist: modules are listed explicitly.
function(zilk_glob_sources out dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT IS_DIRECTORY ${dir})
    message(FATAL_ERROR "Source folder ${dir} does not exist")
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zilk_add_occt_adapter(name dir LIBS ...): a static library of the Open CASCADE adapter code,
# the only place that sees Open CASCADE headers.
function(zilk_add_occt_adapter name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;DEPS" ${ARGN})
  zilk_find_occt()
  zilk_glob_sources(srcs ${dir})
  if(NOT srcs)
    message(FATAL_ERROR "Adapter ${name} has no sources in ${dir}")
  endif()
  add_library(${name} STATIC ${srcs})
  # Each unit pulls in a large share of Open CASCADE's headers: unity batches parse them once.
  # Hidden symbols, as in the shared library that links the adapter in.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD ${ZILK_UNITY_LIBS}
                                           UNITY_BUILD_BATCH_SIZE ${ZILK_UNITY_BATCH_SIZE}
                                           CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} SYSTEM PUBLIC ${OpenCASCADE_INCLUDE_DIR})
  target_include_directories(${name} PUBLIC ${dir}/.. ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_compile_options(${name} PRIVATE ${ZILK_WARNINGS} ${ZILK_COMMON_FLAGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} ${ARG_DEPS})
endfunction()
