# Run after a GoogleTest binary is linked: lists its tests and writes one CTest test per test suite
# (the binary run with --gtest_filter=Suite.*). One process a suite instead of one a case: each
# process pays the loading and relocation of the kernel's libraries, several times the work of a
# typical case, more so under the sanitizers.
#
# A start-up costs more than most suites' own work (under the sanitizers more still: the
# instrumented libraries' relocations, the registration of their globals, the leak check at exit):
# SUITES_PER_TEST suites that follow each other in the binary share one CTest test, named after
# them joined with '+' (so `ctest -R Suite` still finds a suite), and one process.
#
# Input: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE (the script written); PRESETS_FILE (the
# project's CMakePresets.json), optional; COSTS_FILE (lines "Name seconds"), optional;
# SUITES_PER_TEST (default 1), optional.
#
# The whole-model sweeps are the suites the sanitize test preset leaves out (its exclusion list,
# read from the presets): each keeps a test of its own. A fresh run (no timings of an earlier run
# yet) starts the costly tests first and the short suites fill the other cores meanwhile, instead
# of the longest sweep running alone at the end: the costs are those COSTS_FILE lists
# (tests/suite_costs.txt, the seconds of a measured run); a sweep it does not list costs 5, more
# than a short suite's 0. (The file is read when a test binary is linked.)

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

# The measured costs: "Name seconds" a line, '#' starts a comment.
set(cost_names "")
set(cost_values "")
if(DEFINED COSTS_FILE AND EXISTS "${COSTS_FILE}")
  file(STRINGS "${COSTS_FILE}" cost_lines REGEX "^[^#]")
  foreach(line IN LISTS cost_lines)
    if(line MATCHES "^([^ ]+) +([0-9]+)")
      list(APPEND cost_names "${CMAKE_MATCH_1}")
      list(APPEND cost_values "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()
# A sweep the table does not list: the table's least (a sweep is listed from a few seconds up).
set(default_sweep_cost 5)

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
# The table's seconds of `name` in listed_seconds (0 when it is not listed) and " COST n" in
# listed_cost (empty then).
macro(zilk_listed_cost name)
  set(listed_seconds 0)
  set(listed_cost "")
  list(FIND cost_names "${name}" at)
  if(at GREATER -1)
    list(GET cost_values ${at} listed_seconds)
    set(listed_cost " COST ${listed_seconds}")
  endif()
endmacro()
# A group's cost: its own line in the table, else the sum of the lines of the suites it runs (the
# table names suites as a tree running a suite a test has them).
macro(zilk_flush_group)
  if(group_size GREATER 0)
    zilk_listed_cost("${group}")
    if(NOT listed_cost AND group_cost GREATER 0)
      set(listed_cost " COST ${group_cost}")
    endif()
    zilk_write_test("${group}" "${group_filter}" "${listed_cost}")
    set(group "")
    set(group_filter "")
    set(group_size 0)
    set(group_cost 0)
  endif()
endmacro()
set(group_cost 0)
foreach(suite IN LISTS suites)
  # A whole-model sweep keeps a test of its own (and its name, which the sanitize preset's
  # exclusion list matches).
  if(long_suites AND suite MATCHES "${long_suites}")
    zilk_listed_cost("${suite}")
    if(NOT listed_cost)
      set(listed_cost " COST ${default_sweep_cost}")
    endif()
    zilk_write_test("${suite}" "${suite}.*" "${listed_cost}")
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
  zilk_listed_cost("${suite}")
  math(EXPR group_cost "${group_cost} + ${listed_seconds}")
  if(group_size GREATER_EQUAL SUITES_PER_TEST)
    zilk_flush_group()
  endif()
endforeach()
zilk_flush_group()
file(WRITE "${CTEST_FILE}" "${script}")
