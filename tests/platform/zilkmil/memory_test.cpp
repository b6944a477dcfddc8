// Library memory: allocation, release calls and the live-allocation counter.
#include "zilktest/session_fixture.h"

using namespace zilkmil;

// The three release functions share one signature, so a table of pointers puts each through the
// same allocate, count and release sequence.
TEST_F(ZilkmilSession, EveryReleaseCallGivesBackLibraryMemory) {
  using Release = ZILKMILResult (*)(void*);
  for (Release release :
       {Release{ZILKMILMemoryRelease}, Release{ZILKMILArrayDelete}, Release{ZILKMILDelete}}) {
    // The count is compared with its value just before the allocation, so blocks the session
    // already holds do not matter.
    const size_t before = LiveAllocationCount();
    void* block = nullptr;
    ASSERT_EQ(ZILKMILMemoryAllocate(4 * 10, &block), kResultOk);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LiveAllocationCount(), before + 1);
    EXPECT_EQ(release(block), kResultOk);
    EXPECT_EQ(LiveAllocationCount(), before);
  }
}

TEST_F(ZilkmilSession, ForeignOrNullMemoryIsRefusedAndLeftAlone) {
  int on_stack[4] = {1, 2, 3, 4};
  EXPECT_EQ(ZILKMILMemoryRelease(on_stack), kResultNotLibraryMemory);
  // Reading the array after the refusal shows that the release did not write to memory it does not
  // own.
  EXPECT_EQ(on_stack[3], 4);
  EXPECT_EQ(ZILKMILMemoryRelease(nullptr), kResultNotLibraryMemory);
  void* block = nullptr;
  // A zero-byte request still gives a block that can be released. Since null was refused above,
  // the success below also shows that this pointer is not null.
  ASSERT_EQ(ZILKMILMemoryAllocate(0, &block), kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(block), kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(block), kResultNotLibraryMemory) << "a second release is refused";
}

TEST_F(ZilkmilSession, RecordReleasesToleratePartlyFilledRecords) {
  ZILKMILBSplCrvDef curve;
  // Only the vertex array is filled in. The curve's other fields, and the whole of the three
  // records below, keep their defaults, which the release calls must accept.
  ASSERT_EQ(ZILKMILMemoryAllocate(8 * 4, reinterpret_cast<void**>(&curve.vertex)), kResultOk);
  EXPECT_EQ(ZILKMILBSplCrvMemoryFree(curve), kResultOk);
  ZILKMILBSplSrfDef surface;
  EXPECT_EQ(ZILKMILBSplSrfMemoryFree(surface), kResultOk);
  ZILKMILTplgyTrack track;
  EXPECT_EQ(ZILKMILTrackMemoryFree(&track), kResultOk);
  ZILKMILBooleanResult result;
  EXPECT_EQ(ZILKMILBooleanMemoryFree(&result), kResultOk);
}
