// Pcurves made again from their own data: the 2D curve ZILKMILPCurveGetData answers for a pcurve
// makes a pcurve on the pcurve's surface (ZILKMILPCurveCreate), spans the stretch the pcurve is
// used over and, placed on the surface, follows the edge there. The faces are read from files
// whose 2D curves run past a bounded surface beyond what their edges use, or whose edge runs past
// the seam of a periodic 2D curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

namespace {

using namespace zilkmil;

// One use of a pcurve: the stretch of it in use, the curve it follows there, its surface.
struct PrtUse {
  int pcurve = 0;
  ZILKMILDomain interval{};
  int curve = 0;
  int surface = 0;
  double tolerance = 1e-6;
};

// The trimming data of a face on a subset of its surface, with its arrays released on the way out.
struct PrtSubset {
  explicit PrtSubset(int face) {
    ZILKMILOutputTrimmedSurfaceOpt options;
    result = ZILKMILFaceSubsetSurface(face, &options, &surface, &sense, &trim, &curves, &intervals,
                                      &coedges);
  }
  ~PrtSubset() {
    for (void* a :
         {static_cast<void*>(curves), static_cast<void*>(intervals), static_cast<void*>(coedges),
          static_cast<void*>(trim.curves), static_cast<void*>(trim.intervals),
          static_cast<void*>(trim.loop_numbers), static_cast<void*>(trim.set_numbers)})
      if (a) {
        EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
      }
  }
  PrtSubset(const PrtSubset&) = delete;
  PrtSubset& operator=(const PrtSubset&) = delete;

  std::vector<PrtUse> Uses() const {
    std::vector<PrtUse> uses;
    for (int i = 0; i < trim.n_curves; ++i)
      uses.push_back(PrtUse{trim.curves[i], trim.intervals[i], curves[i], surface, 1e-6});
    return uses;
  }

  ZILKMILResult result = kResultFailure;
  int surface = 0;
  ZILKMILLogical sense = 0;
  ZILKMILSurfaceTrimDataDef trim;
  int* curves = nullptr;
  ZILKMILDomain* intervals = nullptr;
  int* coedges = nullptr;
};

int PrtImport(const std::string& path) {
  int body = 0;
  EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk) << path;
  return body;
}

// The coedge pcurves of a body's faces, each over its edge's domain.
std::vector<PrtUse> PrtCoedgeUses(int body) {
  std::vector<PrtUse> uses;
  for (int face : TagList(ZILKMILBodyGetFaces, body)) {
    int surface = 0;
    EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
    for (int loop : TagList(ZILKMILFaceGetLoops, face))
      for (int coedge : TagList(ZILKMILLoopGetCoedges, loop)) {
        PrtUse use;
        use.surface = surface;
        int edge = 0;
        EXPECT_EQ(ZILKMILCoedgeGetCurve(coedge, &use.pcurve), kResultOk);
        EXPECT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), kResultOk);
        // An edge without a curve of its own has no domain: its use keeps curve 0.
        if (ZILKMILEdgeGetCurve(edge, &use.curve) != kResultOk ||
            ZILKMILEdgeGetDomain(edge, &use.interval) != kResultOk)
          use.curve = 0;
        EXPECT_EQ(ZILKMILEdgeGetTolerance(edge, &use.tolerance), kResultOk);
        use.tolerance = std::max(use.tolerance, 1e-6);
        if (use.pcurve != 0) uses.push_back(use);
      }
  }
  return uses;
}

double PrtDistance(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// The pcurve's data makes a pcurve again; with `follow`, the 2D curve spans the stretch in use
// and, placed on the surface, meets the curve there. The new pcurve is handed back.
int PrtRemake(const PrtUse& use, bool follow) {
  ZILKMILPCurveDef def;
  EXPECT_EQ(ZILKMILPCurveGetData(use.pcurve, &def), kResultOk);
  EXPECT_EQ(def.surface, use.surface);
  int made = 0;
  EXPECT_EQ(ZILKMILPCurveCreate(&def, &made), kResultOk);
  EXPECT_NE(made, 0);
  if (!follow) return made;
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(def.curve_2d, &cls), kResultOk);
  EXPECT_EQ(cls, kClassBSplineCurve);
  ZILKMILDomain domain{};
  EXPECT_EQ(ZILKMILGetCurveDomain(def.curve_2d, &domain), kResultOk);
  EXPECT_LE(domain.low, use.interval.low + 1e-9);
  EXPECT_GE(domain.high, use.interval.high - 1e-9);
  for (int i = 0; i <= 8; ++i) {
    const double t = use.interval.low + (use.interval.high - use.interval.low) * i / 8.0;
    ZILKMILVector uv{}, on_surface{}, on_curve{};
    EXPECT_EQ(ZILKMILEvaluateCurve(def.curve_2d, t, 0, &uv), kResultOk);
    EXPECT_EQ(ZILKMILEvaluateSurface(use.surface, ZILKMILUVPoint{uv.x, uv.y}, 0, 0, 0, &on_surface),
              kResultOk);
    EXPECT_EQ(ZILKMILEvaluateCurve(use.curve, t, 0, &on_curve), kResultOk);
    EXPECT_LE(PrtDistance(on_surface, on_curve), use.tolerance) << "t = " << t;
  }
  return made;
}

class PCurveRoundTrip : public ZilkmilSession {};

// Coedge pcurves and the face's trimming pcurves of faces whose 2D curves reach past what their
// edges use: a B-spline running past its trimmed plane at both ends, and a circle whose second
// arc runs past the circle's seam. Each one's data makes a pcurve again on its own surface, and
// the 2D curve follows the edge over the stretch in use.
TEST_F(PCurveRoundTrip, DataOfFacePCurvesMakesThemAgain) {
  struct Case {
    const char* file;
    bool subset;  // the face's trimming pcurves, else the coedges' own
  };
  const Case cases[] = {{"plane_face_long_pcurve.brep", false},
                        {"plane_face_long_pcurve.brep", true},
                        {"disc_arc_past_seam.brep", false},
                        {"disc_arc_past_seam.brep", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.subset ? ", trimming pcurves" : ", coedge pcurves"));
    const int body = PrtImport(zilktest::KernelModel(c.file));
    ASSERT_NE(body, 0);
    const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
    ASSERT_EQ(faces.size(), 1u);
    if (c.subset) {
      const PrtSubset subset(faces[0]);
      ASSERT_EQ(subset.result, kResultOk);
      ASSERT_GT(subset.trim.n_curves, 0);
      for (const PrtUse& use : subset.Uses()) PrtRemake(use, true);
    } else {
      for (const PrtUse& use : PrtCoedgeUses(body)) PrtRemake(use, true);
    }
  }
}

// The face made again as a sheet from pcurves rebuilt out of its trimming pcurves' data: one face
// of the face's area that checks clean.
TEST_F(PCurveRoundTrip, SheetFromRemadePCurvesHasTheFacesArea) {
  for (const char* file : {"plane_face_long_pcurve.brep", "disc_arc_past_seam.brep"}) {
    SCOPED_TRACE(file);
    const int body = PrtImport(zilktest::KernelModel(file));
    ASSERT_NE(body, 0);
    const int face = TagList(ZILKMILBodyGetFaces, body).at(0);
    const PrtSubset subset(face);
    ASSERT_EQ(subset.result, kResultOk);
    std::vector<int> remade;
    for (const PrtUse& use : subset.Uses()) remade.push_back(PrtRemake(use, false));
    ZILKMILSurfaceTrimDataDef data = subset.trim;
    data.curves = remade.data();
    ZILKMILSurfaceMakeTrimmedSheetOpt options;
    options.check_loops = 1;
    int sheet = 0, check = -1;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(subset.surface, &data, 1e-6, &options,
                                                            &sheet, &check),
              kResultOk);
    EXPECT_EQ(check, kSheetCheckValid);
    ASSERT_NE(sheet, 0);
    EXPECT_EQ(TagList(ZILKMILBodyGetFaces, sheet).size(), 1u);
    EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
    const double area = zilkmil::testing::Amount(face);
    EXPECT_NEAR(zilkmil::testing::Amount(sheet), area, 1e-6 * area);
  }
}

// Every coedge pcurve of the Bottom sample is made again from its own data, and so are the
// trimming pcurves of a spread of its faces (each subset reads the whole body, so not of all):
// faces 0 and 20, whose hole's 2D curves run past their trimmed planes or past a circle's seam,
// and every 25th. Faces the kernel does not subset are passed over.
TEST_F(PCurveRoundTrip, BottomSamplePCurvesAreMadeAgain) {
  const int body = PrtImport(zilktest::OcctModel("Bottom.brep"));
  ASSERT_NE(body, 0);
  for (const PrtUse& use : PrtCoedgeUses(body)) {
    SCOPED_TRACE("coedge pcurve " + std::to_string(use.pcurve));
    PrtRemake(use, false);
  }
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  int subsets = 0;
  for (size_t place = 0; place < faces.size(); ++place) {
    if (place != 20 && place % 25 != 0) continue;
    SCOPED_TRACE("face at " + std::to_string(place));
    const PrtSubset subset(faces[place]);
    if (subset.result != kResultOk) continue;
    ++subsets;
    for (const PrtUse& use : subset.Uses()) PrtRemake(use, false);
  }
  EXPECT_GE(subsets, 2);
}

}  // namespace
