// The body tag's export preparations: each one reaches the class that carries it out, on a real
// body, and leaves that body whole.
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "tag_pointers.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/testshapes.h"
#include "util/ps_optiondoc.h"
#include "zilktest/numbers.h"

namespace {

using namespace testbody;
using tag_pointers::Body;
using zilktest::kPi;
using zilktest::kRelTol;
using BodyTagPreparation = ConnectorSession;

TEST_F(BodyTagPreparation, MergeGathersTheBodiesIntoTheFirst) {
  const int a = MakeBox(10, {0, 0, 0});
  const int b = MakeBox(10, {20, 0, 0});
  ZILKDynamicArray<Ps_BodyTag*> bodies;
  // List order matters, because the first body is the one that survives as the merge result.
  bodies.Add(Body(a));
  bodies.Add(Body(b));
  EXPECT_EQ(Ps_TagValue(Ps_BodyTag::MergeBodies(bodies)), a);
  // Six faces from each box, and below that twice the volume of 10 * 10 * 10. The boxes lie 10
  // apart, so no face or volume is lost to overlap.
  EXPECT_EQ(List(ZILKMILBodyGetFaces, a).size(), 12u);
  EXPECT_NEAR(Amount(a), 2000.0, 2000.0 * kRelTol);
  EXPECT_EQ(CheckFaults(a), 0);
}

TEST_F(BodyTagPreparation, PeriodicSplitCutsAFullCylinderKeepingItsArea) {
  const int surface = Cylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0);
  ZILKMILSpan span;
  span.u_low = 0.0;
  // u covers the full period, so the sheet closes on itself and there is a periodic face to split.
  // v gives the height of 5.
  span.u_high = 2 * kPi;
  span.v_low = 0.0;
  span.v_high = 5.0;
  int sheet = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &sheet), zilkmil::kResultOk);
  EXPECT_EQ(Body(sheet)->SplitPeriodicFaces(false, 2), zilkmil::kResultOk);
  EXPECT_GT(List(ZILKMILBodyGetFaces, sheet).size(), 1u);
  EXPECT_EQ(CheckFaults(sheet), 0);
  // Radius 2 and height 5 give 2 * pi * 2 * 5 = 20 * pi, about 62.83. The slack is one part in ten
  // thousand, about 0.0063.
  EXPECT_NEAR(Amount(sheet), 2 * kPi * 2.0 * 5.0, 20 * kPi * 1e-4);
}

// A disc bounded by one edge without vertex: a ring edge.
TEST_F(BodyTagPreparation, RingEdgesGetTheirVertices) {
  SourceModel model;
  // An index of -1 stands for no vertex at that end, which makes this a ring edge.
  const int e = model.AddEdge(-1, -1);
  model.shells.push_back({model.AddFace({{{e, true}}})});
  TestBodyCreator creator(model);
  creator.WriteAll();
  ASSERT_TRUE(creator.Create());
  const ZILKMILVector z{0, 0, 1};
  // Circle and plane share centre and normal, so the boundary curve lies in the face's surface.
  ASSERT_EQ(AttachCurve(creator.EdgeTag(e), Circle({0, 0, 0}, z, {2, 0, 0}, 2.0)), 0);
  ASSERT_EQ(AttachSurface(creator.FaceTag(0), Plane({0, 0, 0}, z, {1, 0, 0})), 0);
  const int disc = creator.Body();
  ASSERT_TRUE(Ps_OptionDoc::SplitRingEdge->SetValue(true).IsSuccess());
  EXPECT_EQ(Body(disc)->SplitRingEdges(), 0);
  EXPECT_EQ(List(ZILKMILBodyGetVertices, disc).size(), 2u);
  EXPECT_EQ(CheckFaults(disc), 0);
  // Radius 2 gives pi * 4, about 12.57. The split may add vertices but must not change the disc.
  EXPECT_NEAR(Amount(disc), kPi * 4.0, 1e-6);

  // The edge forms, on an edge that is no ring any more: nothing to do, and said so.
  const int edge = List(ZILKMILBodyGetEdges, disc)[0];
  // Seeded with a value the call is not expected to give, so reading 0 afterwards proves that the
  // call wrote it.
  unsigned char done = 7;
  EXPECT_EQ(Ps_BodyTag::SplitRingEdge(Ps_TagPointer<Ps_EdgeTag>(edge), &done), 0);
  EXPECT_EQ(done, 0);
  done = 7;
  EXPECT_EQ(Ps_BodyTag::RefitClosedBSplineEdge(Ps_TagPointer<Ps_EdgeTag>(edge), &done), 0);
  EXPECT_EQ(done, 0) << "a circle is no closed B-spline";
}

TEST_F(BodyTagPreparation, BSplinePreparationsReachTheirClass) {
  const int box = MakeBox(10, {0, 0, 0});
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, box);
  std::vector<int> surfaces;
  for (int face : faces) {
    int surface = 0;
    EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
    surfaces.push_back(surface);
  }
  EXPECT_TRUE(Body(box)->ToBSpline(true, false, true).IsSuccess());
  // The surface tags saved above are compared one by one, so swapping in an equal plane would also
  // fail.
  for (size_t i = 0; i < faces.size(); ++i) {
    int surface = 0;
    EXPECT_EQ(ZILKMILFaceGetSurface(faces[i], &surface), zilkmil::kResultOk);
    EXPECT_EQ(surface, surfaces[i]) << "planes are left alone by class";
  }
  EXPECT_TRUE(Body(box)->SubsetFaceSurfaces().IsSuccess()) << "the connector's subsetting";
  EXPECT_EQ(CheckFaults(box), 0);
}

TEST_F(BodyTagPreparation, EnvelopeIsTheBodys) {
  const int box = MakeBox(10, {0, 0, 0});
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, box);
  const Gk_EnvelopeHandle envelope = Body(box)->GetEnvelope();
  ASSERT_TRUE(envelope.IsValid());
  EXPECT_STREQ(envelope->GetName(), "Ps_BodyEnvelope");
  // Read just before GetRegions, so that only assertions raised while the regions are fetched
  // count against the test.
  const long before = Gk_ErrMgr::assertionCount();
  EXPECT_EQ(envelope->GetRegions().size(), faces.size()) << "one region per face";
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before) << "every face subset";
}

}  // namespace
