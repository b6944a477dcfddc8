# Build speed: the compiler cache, a faster linker, unity batches and lighter code generation for
# the test binaries. Each has a switch, so that a build error can be seen in plain units.
include(CheckLinkerFlag)

# ccache as the compiler launcher. base_dir is the source folder and the build folder is left out
# of the hash, so that trees of other clones and worktrees share the cached objects. The units of
# a target with precompiled headers (ZILK_PCH below) are cached only with the sloppiness ccache
# asks for them: the precompiled header's content is hashed instead of the defines and time
# macros it was made with.
option(ZILK_CCACHE "Compile through ccache when it is installed" ON)
find_program(ZILK_CCACHE_PROGRAM ccache)
if(ZILK_CCACHE AND ZILK_CCACHE_PROGRAM)
  set(zilk_launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
                    CCACHE_SLOPPINESS=pch_defines,time_macros ${ZILK_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${zilk_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${zilk_launcher})
endif()

# mold or lld instead of the system linker when one of them is installed and the compiler takes it.
option(ZILK_FAST_LINKER "Link with mold or lld when installed" ON)
if(ZILK_FAST_LINKER)
  foreach(linker mold lld)
    find_program(ZILK_LINKER_${linker} NAMES ld.${linker} ${linker})
    if(ZILK_LINKER_${linker})
      check_linker_flag(CXX -fuse-ld=${linker} ZILK_HAS_LINKER_${linker})
      if(ZILK_HAS_LINKER_${linker})
        add_link_options(-fuse-ld=${linker})
        message(STATUS "Linking with ${linker}")
        break()
      endif()
    endif()
  endforeach()
endif()

# Test binaries compile in unity batches: one unit includes a few test sources, so GoogleTest,
# GoogleMock and the library headers are parsed once per batch instead of once per source. Test
# sources therefore share one anonymous namespace per batch: helpers used by several tests live
# in tests/support (zilktest/...) or a test folder's shared header, not copied file by file.
option(ZILK_UNITY_TESTS "Compile the test binaries in unity batches" ON)
# In a unity unit every test source is an included file, and GCC's warning on a class in a header
# that derives from an anonymous-namespace type (a guard against ODR trouble in real headers)
# fires on each test fixture; the sources are not headers, so it says nothing there.
set(ZILK_UNITY_TEST_FLAGS)
if(ZILK_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZILK_UNITY_TEST_FLAGS -Wno-subobject-linkage)
endif()
# The platform libraries whose units parse far more header than their own code (zilkbase, gk,
# dravo, zilkmil) compile the same way; the connector and the engine adapter stay in plain units.
option(ZILK_UNITY_LIBS "Compile the platform libraries in unity batches" ON)
set(ZILK_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity unit")
# Test binaries take larger batches: a test source is mostly the headers it includes (GoogleTest,
# the library's, often Open CASCADE's), its own code is small. 24 sources a unit instead of 8 take
# a third off the compile of the test code in the plain tree and a sixth in the sanitize tree; the
# larger binaries still compile in several units, enough for two cores. (48 cost more: on two
# cores the plain tree's build took 900 CPU-seconds against 853 to 854, the larger units'
# optimisation growing faster than their sources.)
set(ZILK_UNITY_TEST_BATCH_SIZE 24 CACHE STRING "Sources per unity unit of the test binaries")

# Test code needs no full optimisation or full debug information: -Og -g1 (line tables, enough
# for a debugger's backtrace and the sanitizers' reports). -Og leaves out the optimisations that
# cost the most compile time and gain test code little: against -O1 it takes a quarter off a test
# unit's compile, and half off a sanitized one (the instrumented test bodies are the largest part
# of the sanitize build), while the library code the tests spend their time in keeps the flags of
# the build type (ZILK_SANITIZED_CODE_FLAGS under the sanitizers).
set(ZILK_TEST_CODE_FLAGS -Og -g1 CACHE STRING "Extra compile options of test code")
# Trees configured with the former default (-O1 -g1) take the new one; any other value stays.
if(ZILK_TEST_CODE_FLAGS STREQUAL "-O1;-g1")
  set_property(CACHE ZILK_TEST_CODE_FLAGS PROPERTY VALUE "-Og;-g1")
endif()
# Under the sanitizers the instrumentation, not the optimisation, is most of a test unit's compile
# (three times the plain unit's). There test code compiles at -O0 (a fifth cheaper than -Og), its
# memory accesses checked through calls into the sanitizer's runtime instead of inline checks (a
# tenth more: much less code to generate), and without UBSan's checks (three tenths of what is left
# of a test unit's compile). Every memory access of test code is still checked by AddressSanitizer;
# the library code keeps the build type's flags and both sanitizers' inline checks. What UBSan no
# longer sees is undefined behaviour in the tests' own code (and in the copies of header functions
# a test unit compiles, where the linker takes that copy for a binary holding library objects).
set(zilk_sanitized_test_code_flags -O0 --param=asan-instrumentation-with-call-threshold=0
    -fno-sanitize=undefined)
set(ZILK_SANITIZED_TEST_CODE_FLAGS ${zilk_sanitized_test_code_flags}
    CACHE STRING "Extra compile options of test code in sanitizer builds (after ZILK_TEST_CODE_FLAGS)")
# Trees configured with the former default take the new one; any other value stays.
if(ZILK_SANITIZED_TEST_CODE_FLAGS STREQUAL "-O0;--param=asan-instrumentation-with-call-threshold=0")
  set_property(CACHE ZILK_SANITIZED_TEST_CODE_FLAGS PROPERTY VALUE
               "${zilk_sanitized_test_code_flags}")
endif()
# Code of sanitizer builds (libraries and test code; test code then takes the options above):
# -Og, the debugging optimisation level, instead of -O1 costs a third less to compile and
# instruments every memory access as -O1 does (more of them, since fewer are optimised away); -g1,
# line tables, are all the sanitizers' reports need.
set(ZILK_SANITIZED_CODE_FLAGS -Og -g1
    CACHE STRING "Optimisation and debug information of code in sanitizer builds")
# Each CTest test runs its suites in a process of its own. A process start (loading and relocating
# the kernel's libraries and Open CASCADE's, the test main's set-up) costs more than most suites'
# own work: a twentieth of a second of CPU in the plain tree, a fifth under the sanitizers. So
# consecutive suites of a binary share one test (named after them joined with '+'); the
# whole-model sweeps keep a test each. On two cores four suites a process took a tenth off the
# CPU time of the plain tree's short suites (298 to 271 CPU-seconds); eight start half as many processes again.
set(ZILK_SUITES_PER_TEST 8 CACHE STRING "GoogleTest suites run by one CTest test (one process)")

# Precompiled headers: a target whose units mostly include the same heavy headers (the standard
# library's, GoogleTest, Open CASCADE's, the kernel's and the connector's own interfaces) parses
# them once into a precompiled header that each of its units loads. Only headers the target's own
# sources may include are listed (the include lines, not the precompiled header, are what the
# layer check reads); ZILK_PCH=OFF builds without them, to see a missing include.
option(ZILK_PCH "Precompile the headers most units of a target include" ON)
function(zilk_precompile target)
  if(ZILK_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
