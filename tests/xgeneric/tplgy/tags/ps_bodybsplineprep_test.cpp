// Bodies prepared for B-spline targets: face surfaces converted without losing area, subset
// surfaces recorded on their faces, and the native-region route taken when asked.
#include "tplgy/tags/ps_bodybsplineprep.h"

#include "connector_fixture.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/tags/ps_facesurfacesubsetter.h"
#include "tplgy/testshapes.h"
#include "util/attributes/ps_attent.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilktest/numbers.h"

namespace {

using namespace testbody;
using zilktest::kPi;
using BSplinePrep = ConnectorSession;

// A solid cylinder of radius 3 and height 4 (the seamed face and its two caps) and a box.
std::vector<int> BpBodies() {
  std::vector<int> bodies{MakeBox(10, {20, 0, 0})};
  const CylinderShape cylinder;
  TestBodyCreator creator(cylinder.model);
  creator.WriteAll();
  ZILKDynamicArray<int> caps;
  EXPECT_TRUE(creator.Close(caps));
  EXPECT_TRUE(creator.Create());
  cylinder.Attach(creator, 3.0, 4.0, creator.Tag(caps[0]), creator.Tag(caps[1]));
  bodies.push_back(creator.Body());
  return bodies;
}

// Taken before and after a conversion and compared by index, so the comparisons rely on the body
// listing its faces in the same order both times.
struct FaceState {
  int surface = 0;
  double area = 0.0;
};
// A failed surface query is reported but does not stop the walk: that face keeps surface 0, and
// the list still holds one entry per face.
std::vector<FaceState> Faces(int body) {
  std::vector<FaceState> faces;
  for (int face : List(ZILKMILBodyGetFaces, body)) {
    FaceState state;
    EXPECT_EQ(ZILKMILFaceGetSurface(face, &state.surface), zilkmil::kResultOk);
    state.area = Amount(face);
    faces.push_back(state);
  }
  return faces;
}

// The ASSERTs return from this helper alone. A missing option marks the test failed, yet the
// caller carries on with its next line.
void SetOption(const wchar_t* key, bool value) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(option->SetValue(value).IsSuccess());
}

TEST_F(BSplinePrep, EveryFaceKeepsItsAreaAndTheBodyChecks) {
  int converted = 0;
  int faults = 0;
  for (int body : BpBodies()) {
    const std::vector<FaceState> before = Faces(body);
    EXPECT_TRUE(Ps_BodyBSplinePrep::ToBSpline(body, true, true, false).IsSuccess()) << body;
    const std::vector<FaceState> after = Faces(body);
    // Must be an ASSERT: the loop below indexes before with positions counted from after.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      // The tolerance is relative. A box face of 10 by 10 may drift by 100 * 1e-4 = 0.01, and the
      // cylinder's side, 2 * pi * 3 * 4 or about 75.4, by about 0.0075.
      EXPECT_NEAR(after[i].area, before[i].area, before[i].area * 1e-4) << "face " << i;
      int surfaceClass = 0;
      EXPECT_EQ(ZILKMILEntityGetClass(after[i].surface, &surfaceClass), zilkmil::kResultOk);
      // Counted over both bodies rather than demanded of each face. Without the count, a
      // conversion that did nothing would pass, since untouched faces keep their areas.
      converted += surfaceClass == zilkmil::kClassBSplineSurface ? 1 : 0;
    }
    faults += CheckFaults(body);
  }
  EXPECT_GT(converted, 0);
  EXPECT_EQ(faults, 0) << "every converted body checks";
}

TEST_F(BSplinePrep, ByClassPlanesAndCylindersAreLeftAlone) {
  for (int body : BpBodies()) {
    const std::vector<FaceState> before = Faces(body);
    EXPECT_TRUE(Ps_BodyBSplinePrep::ToBSpline(body, true, false, true).IsSuccess());
    const std::vector<FaceState> after = Faces(body);
    ASSERT_EQ(after.size(), before.size());
    // Compares surface tags, not areas: a replaced surface would show here even if its shape were
    // the same.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].surface, before[i].surface);
  }
}

// The connector's subsetting, asked for B-spline substitutes: each face records its substitute
// with the substitute's own parameter range, and each coedge the trim curves that stand for it.
TEST_F(BSplinePrep, SubsetSurfacesAreRecordedOnTheirFaces) {
  const int box = MakeBox(10, {0, 0, 0});
  const std::vector<FaceState> before = Faces(box);
  // Install returns the subsetter it replaces, so passing null both removes the connector's and
  // hands it over for putting back.
  Ps_FaceSurfaceSubsetter* const installed = Ps_FaceSurfaceSubsetter::Install(nullptr);
  EXPECT_NE(installed, nullptr) << "the connector installs its subsetter at start";
  EXPECT_EQ(Ps_BodyBSplinePrep::SubsetFaceSurfaces(box).Code(), zilk_result::kNotImplemented)
      << "no subsetter installed: said so";
  // Has to come before ToBSpline, which needs a subsetter to write the records checked below.
  Ps_FaceSurfaceSubsetter::Install(installed);
  SetOption(ZILKOptionName::XGeneric_UseNativeRegion, true);
  SetOption(ZILKOptionName::XGeneric_TrimSurf_Bsurf, true);
  const ZILPResult result = Ps_BodyBSplinePrep::ToBSpline(box, true, false, false);
  EXPECT_TRUE(result.IsSuccess());
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, box);
  for (size_t i = 0; i < faces.size(); ++i) {
    ZILKDynamicArray<int> record;
    ZILKDynamicArray<double> box2;
    ASSERT_TRUE(Ps_AttEnt::GetIntegers(faces[i], record)) << i;
    // The record is a pair, with the substitute surface's tag in second place.
    ASSERT_EQ(record.Count(), 2);
    int surfaceClass = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(record[1], &surfaceClass), 0);
    EXPECT_EQ(surfaceClass, zilkmil::kClassBSplineSurface);
    // A B-spline substitute is recorded with its own parameter range.
    ZILKMILParamDef u, v;
    ASSERT_EQ(ZILKMILSurfaceGetParametrization(record[1], &u, &v), 0);
    ASSERT_TRUE(Ps_AttEnt::GetDoubles(faces[i], box2));
    ASSERT_EQ(box2.Count(), 4);
    // The four doubles are ordered low corner then high corner (u low, v low, u high, v high), not
    // as two ranges.
    EXPECT_DOUBLE_EQ(box2[0], u.low);
    EXPECT_DOUBLE_EQ(box2[1], v.low);
    EXPECT_DOUBLE_EQ(box2[2], u.high);
    EXPECT_DOUBLE_EQ(box2[3], v.high);
    // Much tighter than the conversion test: for a face of area 100 the slack is 1e-4.
    EXPECT_NEAR(Amount(faces[i]), before[i].area, before[i].area * 1e-6) << "the face is kept";
    for (int loop : List(ZILKMILFaceGetLoops, faces[i]))
      for (int coedge : List(ZILKMILLoopGetCoedges, loop)) {
        ZILKDynamicArray<int> curves;
        ASSERT_TRUE(Ps_AttEnt::GetIntegers(coedge, curves)) << "coedge " << coedge;
        EXPECT_EQ(curves.Count(), 2) << "sense and one trim curve";
      }
  }
  EXPECT_EQ(CheckFaults(box), 0);
}

}  // namespace
