// Face surfaces handed to the toolkit and the conversion of a face surface to a B-spline.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/testshapes.h"
#include "tplgy/testsolids.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attent.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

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
      if (cls == zilkmil::kClassPlane && plane_ == 0) plane_ = f;
    }
    ASSERT_NE(plane_, 0);
  }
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
  ASSERT_EQ(ZILKMILInvertOnSurface(surface, corner.position, &uv), zilkmil::kResultOk);
  const ZILKPoint3D p = forward->eval(ZILKPoint2D(uv.u, uv.v));
  EXPECT_NEAR(p.x(), corner.position.x, 1e-6);
  EXPECT_NEAR(p.y(), corner.position.y, 1e-6);
  EXPECT_NEAR(p.z(), corner.position.z, 1e-6);
}

TEST_F(FaceSurfaceTest, DegenerateRecordedSpanGivesNoSurface) {
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(plane_);
  RecordSubstitute(plane_, 1, face->GetKernelSurfaceTag(), {1.0, 0.0, 1.0, 5.0});
  EXPECT_FALSE(face->GetSurface().IsValid());
  EXPECT_FALSE(face->GetOrientedSurface().IsValid());
}

TEST_F(FaceSurfaceTest, FaceWithoutSurfaceHandsOutNone) {
  const Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(List(ZILKMILBodyGetFaces, MakeBox())[0]);
  EXPECT_FALSE(face->GetSurfaceAnalytic().IsValid());
  EXPECT_FALSE(face->GetKernelOrientedSurface().IsValid());
  EXPECT_FALSE(face->GetSurface().IsValid());
  EXPECT_EQ(face->GetDistanceToSurface(ZILKPoint3D(1, 2, 3)), 0.0);
  Gk_ErrMgr::resetCounters();
}

TEST_F(FaceSurfaceTest, PlaneFaceIsMarkedChangedEvenWhenEveryConversionFails) {
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(plane_);
  const int surface = face->GetKernelSurfaceTag();
  zilkmil::test::ClearInjections();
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

// The area of a face and the kernel check of its body.
struct FaceCheck {
  int surfaceClass = 0;
  double area = 0.0;
  int faults = -1;
};
FaceCheck StateOf(int body, int face) {
  FaceCheck state;
  int surface = 0;
  if (ZILKMILFaceGetSurface(face, &surface) == zilkmil::kResultOk && surface != 0)
    PS_KERNEL_CALL_QUIET(ZILKMILEntityGetClass, surface, &state.surfaceClass);
  state.area = testbody::Amount(face);
  state.faults = testbody::CheckFaults(body);
  return state;
}

// Small valid solids and the face of each whose surface is converted: a plane bounded by lines,
// a cylinder bounded by circles and its seam, a cone face running to its apex.
struct ConvertCase {
  const char* name;
  int surfaceClass;
  int (*make)();
};
const ConvertCase kConvertCases[] = {
    {"box plane", zilkmil::kClassPlane,
     [] {
       return testbody::MakeBox(10, {0, 0, 0});
     }},
    {"cylinder side", zilkmil::kClassCylinder,
     [] { return testsolid::MakeSolid(testsolid::Kind::kCylinder); }},
    {"cone to its apex", zilkmil::kClassCone,
     [] { return testsolid::MakeSolid(testsolid::Kind::kApexCone); }},
};
int FaceOfClass(int body, int surfaceClass) {
  for (int f : testbody::List(ZILKMILBodyGetFaces, body)) {
    int surface = 0, cls = 0;
    if (ZILKMILFaceGetSurface(f, &surface) == zilkmil::kResultOk && surface != 0 &&
        ZILKMILEntityGetClass(surface, &cls) == zilkmil::kResultOk && cls == surfaceClass)
      return f;
  }
  return 0;
}

TEST_F(FaceSurfaceTest, ConvertedFaceKeepsItsAreaAndTheBodyChecks) {
  for (const ConvertCase& c : kConvertCases) {
    SCOPED_TRACE(c.name);
    const int body = c.make();
    const int face = FaceOfClass(body, c.surfaceClass);
    ASSERT_NE(face, 0);
    const FaceCheck before = StateOf(body, face);
    ASSERT_EQ(before.faults, 0);
    bool changed = false;
    Ps_TagPointer<Ps_FaceTag>(face)->ConvertToBSpline(true, changed);
    EXPECT_TRUE(changed);
    // Converted, or left as it was when the kernel gave no surface it would attach (a cone's
    // B-spline collapses at the apex).
    const FaceCheck after = StateOf(body, face);
    EXPECT_TRUE(after.surfaceClass == zilkmil::kClassBSplineSurface ||
                after.surfaceClass == c.surfaceClass);
    EXPECT_NEAR(after.area, before.area, before.area * 1e-6);
    EXPECT_EQ(after.faults, 0);
    Gk_ErrMgr::resetCounters();
  }
}

// The attach takes the face's geometry off before it puts the new surface on; when the kernel
// refuses the new surface (both attempts, the second with the checks off), the face keeps its
// old surface and the body is byte for byte what it was.
TEST_F(FaceSurfaceTest, RefusedAttachLeavesTheFaceItsOldSurface) {
  for (const ConvertCase& c : kConvertCases) {
    SCOPED_TRACE(c.name);
    const int body = c.make();
    const int face = FaceOfClass(body, c.surfaceClass);
    ASSERT_NE(face, 0);
    int oldSurface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &oldSurface), zilkmil::kResultOk);
    const FaceCheck before = StateOf(body, face);
    const std::string text = testsolid::NativeText(body);
    ASSERT_FALSE(text.empty());
    zilkmil::test::ClearInjections();
    zilkmil::test::InjectResult("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, 2);
    bool changed = false;
    Ps_TagPointer<Ps_FaceTag>(face)->ConvertToBSpline(true, changed);
    EXPECT_TRUE(changed);
    if (c.surfaceClass != zilkmil::kClassCone) {
      EXPECT_EQ(zilkmil::test::CallCount("ZILKMILFacesAttachSurfaces"), 2);
    }
    zilkmil::test::ClearInjections();
    int surface = 0;
    EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
    EXPECT_EQ(surface, oldSurface);
    const FaceCheck after = StateOf(body, face);
    EXPECT_EQ(after.surfaceClass, before.surfaceClass);
    EXPECT_NEAR(after.area, before.area, before.area * 1e-9);
    EXPECT_EQ(after.faults, before.faults);
    EXPECT_EQ(testsolid::NativeText(body), text);
    Gk_ErrMgr::resetCounters();
  }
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
  only->ResetToDefault();
  EXPECT_FALSE(changed);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILSurfaceConvertToBSpline"), 0);
  Gk_ErrMgr::resetCounters();
}

}  // namespace
