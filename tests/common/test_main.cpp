// Test entry point: runs every test and flushes the output, so the closing summary
// survives a sanitizer report at exit. In a sanitizer build the settings below are the
// sanitizers' defaults, for ctest and for a test binary run by hand alike (the *_OPTIONS
// environment variables still override them).
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

extern "C" {
// A 32 MB quarantine instead of 256: freed memory still stays poisoned for the next 32 MB of
// frees, which catches a use soon after the free, and the geometry-heavy tests run a tenth to a
// quarter faster (the large quarantine's page traffic was much of their system time).
const char* __asan_default_options() {
  return "detect_leaks=1:abort_on_error=0:quarantine_size_mb=32";
}
const char* __ubsan_default_options() {
  return "print_stacktrace=1";
}

// Leaks inside Open CASCADE, not in this library.
// - The engine's intersection of two parametric surfaces allocates objects in
//   IntPatch_Intersection::ParamParamPerfom that it never releases; what they hold goes with them.
// - Arrays that engine objects keep through a pointer shifted by the array's lower bound: the leak
//   checker cannot see such a pointer, so when their owner leaks (and is passed over above) they
//   are reported on their own. An owner leaked by this library is still reported where it was
//   made.
const char* __lsan_default_suppressions() {
  return "leak:IntPatch_Intersection::ParamParamPerfom\n"
         "leak:Geom_BSplineSurface::Geom_BSplineSurface\n"
         "leak:Geom_BSplineSurface::UpdateUKnots\n"
         "leak:Geom_BSplineSurface::UpdateVKnots\n"
         "leak:BSplSLib_Cache::BSplSLib_Cache\n";
}
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::cout << std::flush;
  std::fflush(nullptr);
  return rc;
}
