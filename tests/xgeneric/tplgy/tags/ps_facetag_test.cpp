// Face tag: lists, the recorded substitute surface, check and repair, removal of the records.
#include "tplgy/tags/ps_facetag.h"

#include <cstdio>
#include <string>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attent.h"

namespace {

// Compares Ps_FaceTag with the kernel's own answers and with records written on faces and coedges.
// Record is the shared helper: it stores the integer and double lists that the tag reads back as a
// substitute surface, sense and span. The tests take a made box or an imported body, turn kernel
// face tags into Ps_FaceTag pointers and check lists, surfaces and spans through them. The repair
// test replaces kernel results with injected ones, so its table of outcomes does not depend on a
// really broken face.
class FaceTagTest : public TopologySession {
 protected:
  // An empty list is not written, so a caller can record only integers or only doubles. The
  // function returns void because the ASSERT macros need it; a failed ASSERT leaves this helper
  // only, and the calling test runs on.
  static void Record(int entity, std::vector<int> integers, std::vector<double> doubles) {
    ZILKDynamicArray<int> i;
    for (int v : integers) i.Add(v);
    ZILKDynamicArray<double> d;
    for (double v : doubles) d.Add(v);
    if (!integers.empty()) {
      ASSERT_TRUE(Ps_AttEnt::SetIntegers(entity, i));
    }
    if (!doubles.empty()) {
      ASSERT_TRUE(Ps_AttEnt::SetDoubles(entity, d));
    }
  }
};

TEST_F(FaceTagTest, BoxFaceListsFollowTheKernel) {
  const int body = MakeBox();
  for (int f : List(ZILKMILBodyGetFaces, body)) {
    const Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(f);
    EXPECT_EQ(face->GetTag(), f);
    ASSERT_EQ(face->GetNumberOfLoops(), 1);
    EXPECT_EQ(face->GetLoops().Count(), 1);
    EXPECT_EQ(Ps_TagValue(face->GetLoopAt(0)), List(ZILKMILFaceGetLoops, f)[0]);
    // Index 1 equals the loop count, so it is the first index past the list. It has to answer
    // null, as do edge 4 and vertex 4 below.
    EXPECT_EQ(face->GetLoopAt(1), nullptr);
    EXPECT_EQ(face->GetLoopAt(0)->GetFace(), face);
    const std::vector<int> edges = List(ZILKMILFaceGetEdges, f);
    ASSERT_EQ(face->GetNumberOfEdges(), 4);
    EXPECT_EQ(Ps_TagValue(face->GetEdgeAt(3)), edges[3]) << "count - 1 is the last edge";
    EXPECT_EQ(face->GetEdgeAt(4), nullptr);
    ASSERT_EQ(face->GetNumberOfVertices(), 4);
    EXPECT_EQ(face->GetVertices().Count(), 4);
    EXPECT_EQ(face->GetVertexAt(4), nullptr);
    // The kernel call fills two shell slots for a face, and GetShell has to agree with the first
    // of them.
    int shells[2] = {0, 0};
    ASSERT_EQ(ZILKMILFaceGetShells(f, shells), zilkmil::kResultOk);
    EXPECT_EQ(Ps_TagValue(face->GetShell()), shells[0]);
  }
}

TEST_F(FaceTagTest, RecordCountsOnlyWhenItHoldsEnough) {
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
  // Three faces are needed: the first takes the partial record, the second the full one, and the
  // third lends its surface as the substitute.
  ASSERT_GE(faces.size(), 3u);
  // Read before anything is recorded, so that the fallback can be compared with what the kernel
  // answered for the untouched face.
  const int kernelSurface = Ps_TagPointer<Ps_FaceTag>(faces[0])->GetKernelSurfaceTag();
  ASSERT_NE(kernelSurface, 0);

  // One integer is no record of a surface; three doubles are no record of a span.
  const Ps_FaceTag* partial = Ps_TagPointer<Ps_FaceTag>(faces[0]);
  // In a full record the first integer 0 means a reversed sense, as the second face shows below.
  // Here it stands without a surface tag, so the sense has to come from the kernel instead.
  Record(faces[0], {0}, {1.0, 2.0, 3.0});
  // Starts as true, so a false afterwards can only have been written by the call.
  bool found = true;
  EXPECT_EQ(partial->GetAttribSurfaceTag(found), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(partial->GetSurfaceTag(), kernelSurface);
  EXPECT_EQ(partial->IsForward(), partial->IsKernelForward());
  (void)partial->GetAttribSpan(found);
  EXPECT_FALSE(found);

  // A full record wins over the kernel: surface, sense 0 and span.
  const Ps_FaceTag* recorded = Ps_TagPointer<Ps_FaceTag>(faces[1]);
  const int other = Ps_TagPointer<Ps_FaceTag>(faces[2])->GetKernelSurfaceTag();
  // The integers are the sense and then the surface tag. The doubles are low u, low v, high u,
  // high v, so these four give u from -1 to 3 and v from -2 to 4.
  Record(faces[1], {0, other}, {-1.0, -2.0, 3.0, 4.0});
  EXPECT_EQ(recorded->GetSurfaceTag(), other);
  EXPECT_EQ(recorded->GetAttribSurfaceTag(found), other);
  EXPECT_TRUE(found);
  EXPECT_FALSE(recorded->IsForward());
  EXPECT_FALSE(recorded->GetAttribSense(found));
  EXPECT_TRUE(found);
  const Gk_Span span = recorded->GetSpan();
  EXPECT_EQ(span.uDomain().low(), -1.0);
  EXPECT_EQ(span.vDomain().low(), -2.0);
  EXPECT_EQ(span.uDomain().high(), 3.0);
  EXPECT_EQ(span.vDomain().high(), 4.0);
  EXPECT_EQ(recorded->GetKernelSurfaceTag(),
            Ps_TagPointer<Ps_FaceTag>(faces[1])->GetKernelSurfaceTag());
  // Clears the error counts so that reports made during this test do not carry over to later
  // readers of the counters.
  Gk_ErrMgr::resetCounters();
}

TEST_F(FaceTagTest, RemovingRecordsDeletesRecordedPcurvesAndKeepsTheSurface) {
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  const int f = List(ZILKMILBodyGetFaces, body)[0];
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(f);
  // The recorded substitute is the face's own kernel surface, so GetSurfaceTag must give this tag
  // with the record and again after its removal.
  const int substitute = face->GetKernelSurfaceTag();
  Record(f, {1, substitute}, {0.0, 0.0, 1.0, 1.0});
  const int coedge = List(ZILKMILLoopGetCoedges, List(ZILKMILFaceGetLoops, f)[0])[0];
  // Within this test only the coedge's record refers to this pcurve, so whether it still exists
  // afterwards depends on what the removal does with recorded geometry.
  const int piece = zilkmil::test::CreateBareGeometry(zilkmil::kClassPCurve);
  Record(coedge, {1, piece}, {0.0, 1.0});

  // Called on the face, yet it also has to reach the record on a coedge of the face's loop.
  face->RemoveEntityAttribs();
  bool found = true;
  (void)face->GetAttribSurfaceTag(found);
  EXPECT_FALSE(found);
  EXPECT_EQ(Ps_TagPointer<Ps_CoedgeTag>(coedge)->GetAttribPCurves(found).Count(), 0);
  EXPECT_FALSE(found);
  int pieceClass = zilkmil::kClassNone;
  EXPECT_EQ(ZILKMILEntityGetClass(piece, &pieceClass), zilkmil::kResultNotAnEntity)
      << "the recorded pcurve goes with the record";
  EXPECT_EQ(face->GetSurfaceTag(), substitute);
}

TEST_F(FaceTagTest, CleanFaceChecksTrue) {
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(List(ZILKMILBodyGetFaces, body)[0]);
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  ZILKMILFaceCheckOpt options;
  // The kernel is asked first whether the face has faults. CheckAndRepair may only be expected to
  // answer true without a repair if the count is 0.
  const ZILKMILResult probe = ZILKMILFaceCheck(face->GetTag(), &options, &n, &faults);
  // Released before the assertions, because a failed ASSERT returns from the test and would leak
  // the array.
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  ASSERT_EQ(probe, zilkmil::kResultOk);
  ASSERT_EQ(n, 0);
  EXPECT_TRUE(face->CheckAndRepair());
}

TEST_F(FaceTagTest, RepairThatCouldNotRunIsNoSuccess) {
  const int body = MakeBox();
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(List(ZILKMILBodyGetFaces, body)[0]);
  ZILKMILCheckError fault;
  fault.entity = face->GetTag();
  fault.code = zilkmil::kFaultBadLoops;
  const struct {
    ZILKMILResult check;
    ZILKMILResult repair;
    bool expected;
  } cases[] = {
      {zilkmil::kResultOk, zilkmil::kResultOk, true},        // repaired (faults may remain)
      {zilkmil::kResultOk, zilkmil::kResultFailure, false},  // the kernel refused the repair
      {zilkmil::kResultOk, zilkmil::kResultNotImplemented, false},
      {zilkmil::kResultCheckIncomplete, zilkmil::kResultOk, false},  // the check did not run
  };
  for (const auto& c : cases) {
    // Drops the injections of the row before, which would otherwise still act on this one.
    zilkmil::test::ClearInjections();
    // An accepted check also needs a fault to report, or there would be nothing to repair and the
    // repair result would not matter.
    if (c.check == zilkmil::kResultOk)
      zilkmil::test::InjectFaults("ZILKMILFaceCheck", {fault});
    else
      zilkmil::test::InjectResult("ZILKMILFaceCheck", c.check);
    // Set in the last row too: there the repair would succeed, and the answer must still be false
    // because the check did not run.
    zilkmil::test::InjectResult("ZILKMILFaceRepair", c.repair);
    EXPECT_EQ(face->CheckAndRepair(), c.expected) << c.check << " / " << c.repair;
  }
  Gk_ErrMgr::resetCounters();
}

TEST_F(FaceTagTest, DumpWritesTheFaceAndLeavesNoSheetBehind) {
  const int body = MakeBox();
  const Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(List(ZILKMILBodyGetFaces, body)[0]);
  int partition = 0;
  ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  // Counts the bodies of the current partition before the dump; an equal count afterwards shows
  // that no helper body stays behind.
  const size_t before = List(ZILKMILPartitionAskBodies, partition).size();
  const std::string path = ::testing::TempDir() + "face_dump.x_t";
  // Removes a file left by an earlier run, so the one opened below can only come from this dump.
  std::remove(path.c_str());
  ASSERT_TRUE(face->Dump(path.c_str()));
  FILE* written = std::fopen(path.c_str(), "rb");
  ASSERT_NE(written, nullptr);
  std::fclose(written);
  std::remove(path.c_str());
  EXPECT_EQ(List(ZILKMILPartitionAskBodies, partition).size(), before)
      << "the sheet body made for the dump is deleted";
}

}  // namespace
