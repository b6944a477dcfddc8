# Run after a GoogleTest binary is linked: lists its tests and writes one CTest test per test suite
# (the binary run with --gtest_filter=Suite.*). One process a suite instead of one a case: each
# process pays the loading and relocation of the kernel's libraries, several times the work of a
# typical case, more so under the sanitizers.
#
# Under the sanitizers a start-up costs about a second of CPU (the instrumented libraries' relocations,
# the registration of their globals, the leak check at exit), more than most suites' own work: there
# SUITES_PER_TEST suites that follow each other in the binary share one CTest test, named after
# them joined with '+' (so `ctest -R Suite` still finds a suite), and one process.
#
# Input: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE (the script written); PRESETS_FILE (the
# project's CMakePresets.json), optional; SUITES_PER_TEST (default 1), optional.
#
# The whole-model sweeps are the suites the sanitize test preset leaves out (its exclusion list,
# read from the presets): they get a high cost, so that a fresh run (no timings of an earlier
# run yet) starts them first and the short suites fill the other cores meanwhile, instead of the
# longest sweep running alone at the end.

foreach(var TEST_EXECUTABLE TEST_WORKING_DIR CTEST_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ZilkTestSuites.cmake needs ${var}")
  endif()
endforeach()

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_err
  RESULT_VARIABLE listing_rc)
if(NOT listing_rc EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${listing_rc}):\n"
                      "${listing}${listing_err}")
endif()

# Suite lines start at the first column and end with '.', optionally followed by a comment
# (typed suites); test lines are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ #]" AND line MATCHES "\\.( *#.*)?$")
    string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
    list(APPEND suites "${suite}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
if(NOT suites)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test")
endif()

set(long_suites "")
if(DEFINED PRESETS_FILE AND EXISTS "${PRESETS_FILE}")
  file(READ "${PRESETS_FILE}" presets)
  string(JSON count ERROR_VARIABLE json_error LENGTH "${presets}" testPresets)
  if(NOT json_error)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON preset_name ERROR_VARIABLE json_error GET "${presets}" testPresets ${i} name)
      if(NOT json_error AND preset_name STREQUAL "sanitize")
        string(JSON long_suites ERROR_VARIABLE json_error
               GET "${presets}" testPresets ${i} filter exclude name)
        if(json_error)
          set(long_suites "")
        endif()
      endif()
    endforeach()
  endif()
endif()

if(NOT DEFINED SUITES_PER_TEST OR SUITES_PER_TEST LESS 1)
  set(SUITES_PER_TEST 1)
endif()

set(script "")
set(group "")
set(group_filter "")
set(group_size 0)
macro(zilk_write_test name filter cost)
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]${cost})\n")
endmacro()
macro(zilk_flush_group)
  if(group_size GREATER 0)
    zilk_write_test("${group}" "${group_filter}" "")
    set(group "")
    set(group_filter "")
    set(group_size 0)
  endif()
endmacro()
foreach(suite IN LISTS suites)
  # A whole-model sweep keeps a test of its own (and its name, which the sanitize preset's
  # exclusion list matches).
  if(long_suites AND suite MATCHES "${long_suites}")
    zilk_write_test("${suite}" "${suite}.*" " COST 1000")
    continue()
  endif()
  if(group_size EQUAL 0)
    set(group "${suite}")
    set(group_filter "${suite}.*")
  else()
    string(APPEND group "+${suite}")
    string(APPEND group_filter ":${suite}.*")
  endif()
  math(EXPR group_size "${group_size} + 1")
  if(group_size GREATER_EQUAL SUITES_PER_TEST)
    zilk_flush_group()
  endif()
endforeach()
zilk_flush_group()
file(WRITE "${CTEST_FILE}" "${script}")
