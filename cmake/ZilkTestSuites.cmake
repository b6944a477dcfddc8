# Run after a GoogleTest binary is linked: lists its tests and writes one CTest test per test suite
# (the binary run with --gtest_filter=Suite.*). One process a suite instead of one a case: each
# process pays the loading and relocation of the kernel's libraries, several times the work of a
# typical case, more so under the sanitizers.
#
# Input: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE (the script written); PRESETS_FILE (the
# project's CMakePresets.json), optional.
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

set(script "")
foreach(suite IN LISTS suites)
  set(cost "")
  if(long_suites AND suite MATCHES "${long_suites}")
    set(cost " COST 1000")
  endif()
  string(APPEND script
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]${cost})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
