// Trimmed surfaces on real faces: a face's trimming data (its surface and its loops as pcurves)
// makes the same face again as a sheet, with the face's area, passing the kernel check; loops
// that do not close are reported, not built.
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;

class TrimmedSheet : public ZilkmilSession {
 protected:
  int Import(const std::string& name) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(KernelModel(name).c_str(), &body), kResultOk) << name;
    return body;
  }
  double Area(int entity) {
    ZILKMILTplgyMassPropsOpt options;
    double amount = -1.0, mass = 0.0, periphery = 0.0, inertia[9];
    ZILKMILVector centre;
    EXPECT_EQ(ZILKMILGetMassProps(1, &entity, 0.999, &options, &amount, &mass, &centre, inertia,
                                  &periphery, 0),
              kResultOk);
    return amount;
  }
  bool CheckClean(int body) {
    ZILKMILBodyCheckOpt options;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    return n == 0;
  }
  static void Release(ZILKMILSurfaceTrimDataDef& trim) {
    for (void* a : {static_cast<void*>(trim.curves), static_cast<void*>(trim.intervals),
                    static_cast<void*>(trim.loop_numbers), static_cast<void*>(trim.set_numbers)}) {
      if (a) {
        EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
      }
    }
  }
};

struct SubsetCase {
  const char* model;
  ZILKMILLogical want_bsurf;
};

TEST_F(TrimmedSheet, EveryFaceIsMadeAgainFromItsTrimmingData) {
  const SubsetCase cases[] = {{"box10.brep", 0}, {"cylinder_r3_h20.brep", 0}, {"box10.brep", 1}};
  for (const SubsetCase& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.want_bsurf ? ", B-surface" : ""));
    for (int face : TagList(ZILKMILBodyGetFaces, Import(c.model))) {
      ZILKMILOutputTrimmedSurfaceOpt options;
      options.want_bsurf = c.want_bsurf;
      int surface = 0, n_coedges = 0;
      ZILKMILLogical sense = 0;
      ZILKMILSurfaceTrimDataDef trim;
      int *model_curves = nullptr, *coedges = nullptr;
      ZILKMILDomain* model_intervals = nullptr;
      ASSERT_EQ(ZILKMILFaceSubsetSurface(face, &options, &surface, &sense, &trim, &model_curves,
                                         &model_intervals, &coedges),
                kResultOk);
      for (int loop : TagList(ZILKMILFaceGetLoops, face))
        n_coedges += static_cast<int>(TagList(ZILKMILLoopGetCoedges, loop).size());
      ASSERT_EQ(trim.n_curves, n_coedges);
      int cls = 0;
      ASSERT_EQ(ZILKMILEntityGetClass(surface, &cls), kResultOk);
      if (c.want_bsurf) {
        EXPECT_EQ(cls, kClassBSplineSurface);
      }
      for (int i = 0; i < trim.n_curves; ++i) {
        ZILKMILPCurveDef def;
        ASSERT_EQ(ZILKMILPCurveGetData(trim.curves[i], &def), kResultOk);
        EXPECT_EQ(def.surface, surface);
        int coedge_face = 0;
        ASSERT_EQ(ZILKMILCoedgeGetFace(coedges[i], &coedge_face), kResultOk);
        EXPECT_EQ(coedge_face, face);
        int edge = 0, curve = 0;
        ASSERT_EQ(ZILKMILCoedgeGetEdge(coedges[i], &edge), kResultOk);
        ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
        EXPECT_EQ(model_curves[i], curve);
        EXPECT_LT(model_intervals[i].low, model_intervals[i].high);
      }
      EXPECT_EQ(ZILKMILMemoryRelease(model_curves), kResultOk);
      EXPECT_EQ(ZILKMILMemoryRelease(model_intervals), kResultOk);
      EXPECT_EQ(ZILKMILMemoryRelease(coedges), kResultOk);
      // The trimming data makes the face again.
      ZILKMILSurfaceMakeTrimmedSheetOpt sheet_options;
      sheet_options.check_loops = 1;
      int sheet = -1, check = -1;
      // A face running against its surface has its loops clockwise in the surface's parameters:
      // reported as it stands, turned round when asked.
      ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-6, &sheet_options,
                                                              &sheet, &check),
                kResultOk);
      EXPECT_EQ(check, sense ? kSheetCheckValid : kSheetCheckLoopReversed);
      sheet_options.correct_orientation = 1;
      ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-6, &sheet_options,
                                                              &sheet, &check),
                kResultOk);
      Release(trim);
      const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, sheet);
      ASSERT_EQ(faces.size(), 1u);
      EXPECT_EQ(check, kSheetCheckValid);
      int sheet_surface = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(faces[0], &sheet_surface), kResultOk);
      EXPECT_EQ(sheet_surface, surface) << "the sheet carries the surface given";
      EXPECT_NEAR(Area(faces[0]), Area(face), 1e-4 * Area(face));
      EXPECT_TRUE(CheckClean(sheet));
    }
  }
}

TEST_F(TrimmedSheet, LoopsThatDoNotCloseMakeNoSheet) {
  const int face = TagList(ZILKMILBodyGetFaces, Import("box10.brep")).at(0);
  int surface = 0;
  ZILKMILLogical sense = 0;
  ZILKMILSurfaceTrimDataDef trim;
  ASSERT_EQ(
      ZILKMILFaceSubsetSurface(face, nullptr, &surface, &sense, &trim, nullptr, nullptr, nullptr),
      kResultOk);
  // The first curve stops halfway: a 5 mm gap in the loop.
  const ZILKMILDomain whole = trim.intervals[0];
  trim.intervals[0].high = (whole.low + whole.high) / 2;
  int sheet = -1, check = -1;
  ASSERT_EQ(
      ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-6, nullptr, &sheet, &check),
      kResultOk);
  EXPECT_EQ(sheet, 0);
  EXPECT_EQ(check, kSheetCheckToleranceNotMet);
  // A reversed interval and a curve that is no pcurve are refused.
  trim.intervals[0] = {whole.high, whole.low};
  EXPECT_EQ(
      ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-6, nullptr, &sheet, &check),
      kResultIntervalReversed);
  trim.intervals[0] = whole;
  const int saved = trim.curves[0];
  trim.curves[0] = surface;
  EXPECT_EQ(
      ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-6, nullptr, &sheet, &check),
      kResultWrongEntityType);
  trim.curves[0] = saved;
  Release(trim);
  EXPECT_EQ(ZILKMILFaceSubsetSurface(surface, nullptr, &surface, &sense, &trim, nullptr, nullptr,
                                     nullptr),
            kResultWrongEntityType);
}

}  // namespace
