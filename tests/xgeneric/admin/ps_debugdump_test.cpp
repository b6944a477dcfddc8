// Debug dumps of a surface and a face: numbered native files, the session's checks untouched.
#include "admin/ps_debugdump.h"

#include <cstdio>
#include <string>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"

namespace {

using DebugDump = ConnectorSession;

// Runs the surface and face dumps in a live session and checks what they leave behind. The first
// test sets the two check flags to all four on/off pairs, dumps tag 0 both ways and reads the
// flags back. The second dumps a real plane, finds the new file by comparing the names present
// before and after, and reads it back as one sheet body.
TEST_F(DebugDump, CheckFlagsAreTheSameAfterADump) {
  const ZILKMILLogical states[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& state : states) {
    ZILKMILSessionSetSelf_X_CheckFlag(state[0]);
    ZILKMILSessionSetContinuityCheckFlag(state[1]);
    DumpSurfaceAsSheet(0);
    DumpFaceAsSheet(0);
    EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), state[0]);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), state[1]);
  }
}

TEST_F(DebugDump, PlaneDumpIsANativeFileTheKernelReadsBack) {
  ZILKMILPlaneDef plane;
  int surface = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&plane, &surface), zilkmil::kResultOk);
  // This sheet, made directly from the same plane, shows that the kernel accepts the surface, so a
  // missing file further down points at the dump.
  ZILKMILSpan span{-1, -1, 1, 1};
  int probe = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &probe), zilkmil::kResultOk);
  // The numbering goes on from earlier dumps of this process: the new file is the one that was
  // not there before.
  auto exists = [](const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "r");
    if (f != nullptr) std::fclose(f);
    return f != nullptr;
  };
  // Only numbers 0 to 99 are looked at. With all of them taken beforehand, name stays empty and
  // the assertion after the search fails.
  bool before[100];
  for (int i = 0; i < 100; ++i) before[i] = exists("sf" + std::to_string(i) + ".x_t");
  DumpSurfaceAsSheet(surface);
  std::string name;
  for (int i = 0; i < 100 && name.empty(); ++i) {
    const std::string candidate = "sf" + std::to_string(i) + ".x_t";
    if (!before[i] && exists(candidate)) name = candidate;
  }
  ASSERT_FALSE(name.empty()) << "no sf<n>.x_t file was written";
  // Widening char by char is enough because the name holds only ASCII characters.
  const std::u16string path(name.begin(), name.end());
  ZILKMILFileReadOpt options;
  int count = 0;
  int* parts = nullptr;
  ASSERT_EQ(ZILKMILRead(path.c_str(), &options, &count, &parts), zilkmil::kResultOk);
  EXPECT_EQ(count, 1);
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(parts[0], &type), zilkmil::kResultOk);
  EXPECT_EQ(type, zilkmil::kBodyTypeSheet);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parts);
  std::remove(name.c_str());
}

}  // namespace
