// Face surfaces handed to the toolkit and the conversion of a face surface to a B-spline.
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_optiondoc.h"
#include "topology_fixture.h"
#include "tplgy/ps_facetag.h"
#include "util/ps_attent.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// These tests record a substitute surface on a face of an imported body, read it back through the
// face tag, and run the B-spline conversion under injected kernel failures and under an option
// that holds it back. SetUp imports the body anew and picks a planar face, which all tests but the
// surfaceless one use. The recorded attributes live on the face itself, so a test must record them
// before it asks for a surface.
class FaceSurfaceTest : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    body_ = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
    ASSERT_NE(body_, 0);
    for (int f : List(ZILKMILBodyGetFaces, body_)) {
      int surface = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(f, &surface), zilkmil::kResultOk);
      int cls = 0;
      ASSERT_EQ(ZILKMILEntityGetClass(surface, &cls), zilkmil::kResultOk);
      // Tag 0 stands for "none yet", so the first planar face is kept and later ones are passed
      // over.
      if (cls == zilkmil::kClassPlane && plane_ == 0) plane_ = f;
    }
    ASSERT_NE(plane_, 0);
  }
  // The order matters: sense before surface tag in the integers, then the four span values as low
  // u, low v, high u, high v.
  static void RecordSubstitute(int face, int sense, int surface, std::vector<double> span) {
    ZILKDynamicArray<int> integers;
    integers.Add(sense);
    integers.Add(surface);
    ASSERT_TRUE(Ps_AttEnt::SetIntegers(face, integers));
    ZILKDynamicArray<double> doubles;
    for (double d : span) doubles.Add(d);
    ASSERT_TRUE(Ps_AttEnt::SetDoubles(face, doubles));
  }
  int body_ = 0, plane_ = 0;
};

TEST_F(FaceSurfaceTest, RecordedSubstituteIsWhatTheToolkitSees) {
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(plane_);
  const int surface = face->GetKernelSurfaceTag();
  // The face's own surface serves as its substitute, so only the sense and the span can make a
  // difference.
  RecordSubstitute(plane_, 0, surface, {-1.0, -2.0, 3.0, 4.0});
  const Gk_Surface3Handle forward = face->GetSurface();
  ASSERT_TRUE(forward.IsValid());
  EXPECT_TRUE(forward->getSense());
  // The recorded sense 0 turns the oriented surface around, whatever the kernel says.
  const Gk_Surface3Handle oriented = face->GetOrientedSurface();
  ASSERT_TRUE(oriented.IsValid());
  EXPECT_FALSE(oriented->getSense());
  // The surface object passes through the face's corners where the kernel puts them.
  const int vertex = List(ZILKMILFaceGetVertices, plane_)[0];
  int point = 0;
  ASSERT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  ZILKMILPointDef corner;
  ASSERT_EQ(ZILKMILGetPoint(point, &corner), zilkmil::kResultOk);
  ZILKMILUVPoint uv;
  // The parameters come from the kernel's surface but are evaluated on the toolkit's, so the check
  // also fails if the two are parametrised differently.
  ASSERT_EQ(ZILKMILInvertOnSurface(surface, corner.position, &uv), zilkmil::kResultOk);
  const ZILKPoint3D p = forward->eval(ZILKPoint2D(uv.u, uv.v));
  EXPECT_NEAR(p.x(), corner.position.x, 1e-6);
  EXPECT_NEAR(p.y(), corner.position.y, 1e-6);
  EXPECT_NEAR(p.z(), corner.position.z, 1e-6);
}

TEST_F(FaceSurfaceTest, DegenerateRecordedSpanGivesNoSurface) {
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(plane_);
  // The first and third values are both 1.0, which leaves no width in u, although v still runs
  // from 0 to 5.
  RecordSubstitute(plane_, 1, face->GetKernelSurfaceTag(), {1.0, 0.0, 1.0, 5.0});
  EXPECT_FALSE(face->GetSurface().IsValid());
  EXPECT_FALSE(face->GetOrientedSurface().IsValid());
}

TEST_F(FaceSurfaceTest, FaceWithoutSurfaceHandsOutNone) {
  const Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(List(ZILKMILBodyGetFaces, MakeBox())[0]);
  EXPECT_FALSE(face->GetSurfaceAnalytic().IsValid());
  EXPECT_FALSE(face->GetKernelOrientedSurface().IsValid());
  EXPECT_FALSE(face->GetSurface().IsValid());
  // Without a surface the distance is 0.0, so a zero here does not mean that the point lies on the
  // face.
  EXPECT_EQ(face->GetDistanceToSurface(ZILKPoint3D(1, 2, 3)), 0.0);
  Gk_ErrMgr::resetCounters();
}

TEST_F(FaceSurfaceTest, PlaneFaceIsMarkedChangedEvenWhenEveryConversionFails) {
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(plane_);
  const int surface = face->GetKernelSurfaceTag();
  zilkmil::test::ClearInjections();
  // One failure for each tolerance tried, 1e-6 to 1e-3 in steps of ten.
  zilkmil::test::InjectResult("ZILKMILSurfaceConvertToBSpline", zilkmil::kResultFailure, 4);
  bool changed = false;
  face->ConvertToBSpline(true, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILSurfaceConvertToBSpline"), 4)
      << "1e-6, 1e-5, 1e-4 and 1e-3";
  EXPECT_EQ(face->GetKernelSurfaceTag(), surface) << "nothing attached without a new surface";
  zilkmil::test::ClearInjections();
  Gk_ErrMgr::resetCounters();
}

TEST_F(FaceSurfaceTest, ApproximatedOnlyLeavesAPlaneAlone) {
  Gk_Option* only =
      Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Export_ApxSurface_ApproximatedOnly);
  ASSERT_NE(only, nullptr);
  ASSERT_TRUE(only->SetValue(true).IsSuccess());
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(plane_);
  zilkmil::test::ClearInjections();
  bool changed = false;
  face->ConvertToBSpline(true, changed);
  // Reset before the checks, because the option is not part of the fixture and would keep its
  // value for later tests.
  only->ResetToDefault();
  EXPECT_FALSE(changed);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILSurfaceConvertToBSpline"), 0);
  Gk_ErrMgr::resetCounters();
}

}  // namespace
