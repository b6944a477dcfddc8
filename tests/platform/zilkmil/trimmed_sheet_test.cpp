// Trimmed surfaces on real faces: a face's trimming data (its surface and its loops as pcurves)
// makes the same face again as a sheet, with the face's area, passing the kernel check; loops
// that do not close are reported, not built.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/known_gaps.h"
#include "zilktest/partition_state.h"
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
    EXPECT_EQ(ZILKMILGetMassProps(1, &entity, 1.0, &options, &amount, &mass, &centre, inertia,
                                  &periphery, 0),
              kResultOk);
    return amount;
  }
  // How many of the sheet's coedges carry one of the given pcurves as their geometry.
  int Carried(int sheet, const std::vector<int>& pcurves) {
    int carried = 0;
    for (int coedge : TagList(ZILKMILBodyGetCoedges, sheet)) {
      int curve = 0;
      EXPECT_EQ(ZILKMILCoedgeGetCurve(coedge, &curve), kResultOk);
      carried += static_cast<int>(std::count(pcurves.begin(), pcurves.end(), curve));
    }
    return carried;
  }
  // The surface of the given class among the faces of the model; 0 when none has it.
  int SurfaceOfClass(const std::string& model, int surface_class) {
    int surface = 0;
    for (int face : TagList(ZILKMILBodyGetFaces, Import(model))) {
      int s = 0, found = 0;
      EXPECT_EQ(ZILKMILFaceGetSurface(face, &s), kResultOk);
      EXPECT_EQ(ZILKMILEntityGetClass(s, &found), kResultOk);
      if (found == surface_class) surface = s;
    }
    return surface;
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
  // The trimming data of the first face of a 10 mm box (a square on a plane, which the face runs
  // against).
  bool BoxFaceTrim(int& surface, ZILKMILSurfaceTrimDataDef& trim) {
    const int face = TagList(ZILKMILBodyGetFaces, Import("box10.brep")).at(0);
    ZILKMILLogical sense = 0;
    return ZILKMILFaceSubsetSurface(face, nullptr, &surface, &sense, &trim, nullptr, nullptr,
                                    nullptr) == kResultOk;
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
  ZILKMILLogical non_rational = 0;
};

// Also on a non-rational B-surface of a whole cylinder, which closes round without being
// periodic: carried past its boundaries for the edges' tolerances, it would lie over itself
// across its closure and be refused as folding.
TEST_F(TrimmedSheet, EveryFaceIsMadeAgainFromItsTrimmingData) {
  const SubsetCase cases[] = {{"box10.brep", 0},
                              {"cylinder_r3_h20.brep", 0},
                              {"box10.brep", 1},
                              {"cylinder_r3_h20_tol1e-4.brep", 1, 1}};
  for (const SubsetCase& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.want_bsurf ? ", B-surface" : "") +
                 (c.non_rational ? ", non-rational" : ""));
    for (int face : TagList(ZILKMILBodyGetFaces, Import(c.model))) {
      ZILKMILOutputTrimmedSurfaceOpt options;
      options.want_bsurf = c.want_bsurf;
      options.non_rational = c.non_rational;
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

// Faces with holes of the engine's sample part, subset onto a non-rational B-surface as a source
// asking for pcurves does, each 2D curve then made again as a curve with the session's continuity
// check on and the trimming data made into a sheet again, clean and of the face's area:
// - on a whole turn of a cylinder (its loop runs down the seam and up the other side round two
//   spline edges): the engine's projection of a spline edge joins its pieces with tangent breaks
//   of a few microradians where the edge runs on smoothly, and the face's own curve stands in;
// - on a cone: two edges' projections miss them by 0.05 and more, and the face's own curves,
//   whose splines run on far past the edges' ends, stand in taken over the edges' ranges only.
// A sample model's whole part read for two of its faces: left to the plain run.
class TrimmedSheetSampleFaces : public TrimmedSheet {};

TEST_F(TrimmedSheetSampleFaces, FacesWithHolesOnBSurfacesAreMadeAgainFromCurvesTheKernelAccepts) {
  const zilktest::KnownGap gaps[] = {
      {"cone", "CheckClean",
       "the cone's sheet has an edge breaking its tangents (fault 31): the 3D curve built from the "
       "2D curve of one of its straight spline edges (degree 12) joins two pieces at a knot of "
       "full multiplicity 0.45 from its end, and lowering it even within the whole tolerance the "
       "curve was built to does not take the break out; the sheet misses the face's area by some "
       "3e-6 of it"}};
  int body = 0;
  ASSERT_EQ(ImportBrepFile(zilktest::OcctModel("Bottom.brep").c_str(), &body), kResultOk);
  for (const auto& [name, surface_class] : {std::pair<const char*, int>{"cylinder", kClassCylinder},
                                            std::pair<const char*, int>{"cone", kClassCone}}) {
    SCOPED_TRACE(name);
    int face = 0;
    for (int f : TagList(ZILKMILBodyGetFaces, body)) {
      int s = 0, cls = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(f, &s), kResultOk);
      ASSERT_EQ(ZILKMILEntityGetClass(s, &cls), kResultOk);
      if (cls == surface_class && TagList(ZILKMILFaceGetLoops, f).size() == 2) face = f;
    }
    ASSERT_NE(face, 0);
    ZILKMILOutputTrimmedSurfaceOpt options;
    options.want_bsurf = 1;
    options.non_rational = 1;
    int surface = 0;
    ZILKMILLogical sense = 0;
    ZILKMILSurfaceTrimDataDef trim;
    ASSERT_EQ(ZILKMILFaceSubsetSurface(face, &options, &surface, &sense, &trim, nullptr, nullptr,
                                       nullptr),
              kResultOk);
    for (int i = 0; i < trim.n_curves; ++i) {
      SCOPED_TRACE("trim curve " + std::to_string(i));
      ZILKMILPCurveDef pcurve;
      ASSERT_EQ(ZILKMILPCurveGetData(trim.curves[i], &pcurve), kResultOk);
      ZILKMILBSplCrvDef def;
      ASSERT_EQ(ZILKMILGetBSplineCurve(pcurve.curve_2d, &def), kResultOk);
      int again = 0;
      EXPECT_EQ(ZILKMILCreateBSplineCurve(&def, &again), kResultOk);
      if (again != 0) {
        EXPECT_EQ(ZILKMILDeleteEntity(1, &again), kResultOk);
      }
      EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), kResultOk);
    }
    ZILKMILSurfaceMakeTrimmedSheetOpt sheet_options;
    sheet_options.check_loops = sheet_options.correct_orientation = 1;
    int sheet = 0, check = -1;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-6, &sheet_options,
                                                            &sheet, &check),
              kResultOk);
    Release(trim);
    EXPECT_EQ(check, kSheetCheckValid);
    ASSERT_NE(sheet, 0);
    zilktest::RunWithKnownGap(zilktest::FindKnownGap(gaps, name), [&] {
      EXPECT_TRUE(CheckClean(sheet)) << "CheckClean";
      EXPECT_NEAR(Area(sheet), Area(face), 1e-6 * Area(face));
    });
    EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
  }
}

// A cube pierced through its middle by a cylinder: the hole's face runs against its cylinder
// (its seam used once from each side), the faces it pierces have an outer loop and a hole. Each
// is made again from its trimming data, as given and with its loops' and curves' order turned
// round.
TEST_F(TrimmedSheet, PiercedCubeFacesAreMadeAgainWhicheverLoopComesFirst) {
  const int box = Import("box10.brep");
  const int cylinder = Import("cylinder_r3_h20.brep");
  ZILKMILBox bounds;
  ASSERT_EQ(ZILKMILBounds(cylinder, &bounds), kResultOk);
  ZILKMILMorphDef def;
  def.matrix[0][3] = 5.0 - 0.5 * (bounds.x_low + bounds.x_high);
  def.matrix[1][3] = 5.0 - 0.5 * (bounds.y_low + bounds.y_high);
  def.matrix[2][3] = 5.0 - 0.5 * (bounds.z_low + bounds.z_high);
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(cylinder, transform, 1e-6), kResultOk);
  int n = 0;
  int* pieces = nullptr;
  ASSERT_EQ(ZILKMILBodySubtractBodies(box, 1, &cylinder, &n, &pieces), kResultOk);
  ASSERT_EQ(n, 1);
  const int pierced = pieces[0];
  EXPECT_EQ(ZILKMILMemoryRelease(pieces), kResultOk);
  int holed = 0, reversed = 0;
  for (int face : TagList(ZILKMILBodyGetFaces, pierced)) {
    for (ZILKMILLogical want_bsurf : {0, 1}) {
      SCOPED_TRACE("face " + std::to_string(face) + (want_bsurf ? ", B-surface" : ""));
      ZILKMILOutputTrimmedSurfaceOpt options;
      options.want_bsurf = want_bsurf;
      int surface = 0;
      ZILKMILLogical sense = 0;
      ZILKMILSurfaceTrimDataDef trim;
      ASSERT_EQ(ZILKMILFaceSubsetSurface(face, &options, &surface, &sense, &trim, nullptr, nullptr,
                                         nullptr),
                kResultOk);
      const int loops = trim.loop_numbers[trim.n_curves - 1] - trim.loop_numbers[0] + 1;
      if (!want_bsurf) {
        holed += loops == 2;
        reversed += !sense;
      }
      // The same records, the curves of the last loop moved to the front.
      int first_of_last = trim.n_curves;
      while (first_of_last > 0 &&
             trim.loop_numbers[first_of_last - 1] == trim.loop_numbers[trim.n_curves - 1])
        --first_of_last;
      auto rotated = [&](auto* a) {
        std::vector<std::remove_pointer_t<decltype(a)>> v(a, a + trim.n_curves);
        std::rotate(v.begin(), v.begin() + first_of_last, v.end());
        return v;
      };
      std::vector<int> curves = rotated(trim.curves), loop_numbers = rotated(trim.loop_numbers),
                       set_numbers = rotated(trim.set_numbers);
      std::vector<ZILKMILDomain> intervals = rotated(trim.intervals);
      // Then every list the other way round: each loop's curves in the reverse of their order
      // round it, which the maker chains by their ends.
      std::reverse(curves.begin(), curves.end());
      std::reverse(loop_numbers.begin(), loop_numbers.end());
      std::reverse(set_numbers.begin(), set_numbers.end());
      std::reverse(intervals.begin(), intervals.end());
      ZILKMILSurfaceTrimDataDef turned;
      turned.n_curves = trim.n_curves;
      turned.curves = curves.data();
      turned.intervals = intervals.data();
      turned.loop_numbers = loop_numbers.data();
      turned.set_numbers = set_numbers.data();
      for (const ZILKMILSurfaceTrimDataDef* data : {&trim, &turned}) {
        ZILKMILSurfaceMakeTrimmedSheetOpt sheet_options;
        sheet_options.check_loops = 1;
        int sheet = -1, check = -1;
        ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, data, 1e-6, &sheet_options,
                                                                &sheet, &check),
                  kResultOk);
        EXPECT_EQ(check, sense ? kSheetCheckValid : kSheetCheckLoopReversed);
        sheet_options.correct_orientation = 1;
        ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, data, 1e-6, &sheet_options,
                                                                &sheet, &check),
                  kResultOk);
        ASSERT_NE(sheet, 0);
        EXPECT_EQ(check, kSheetCheckValid);
        EXPECT_NEAR(Area(sheet), Area(face), 1e-6 * Area(face));
        EXPECT_TRUE(CheckClean(sheet));
      }
      Release(trim);
    }
  }
  EXPECT_EQ(holed, 2) << "the top and the bottom";
  EXPECT_GE(reversed, 1) << "the hole";
}

TEST_F(TrimmedSheet, LoopsThatDoNotCloseMakeNoSheet) {
  int surface = 0;
  ZILKMILLogical sense = 0;
  ZILKMILSurfaceTrimDataDef trim;
  ASSERT_TRUE(BoxFaceTrim(surface, trim));
  // The first curve stops halfway: a 5 mm gap in the loop.
  const ZILKMILDomain whole = trim.intervals[0];
  trim.intervals[0].high = (whole.low + whole.high) / 2;
  int sheet = -1, check = -1;
  ASSERT_EQ(
      ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-6, nullptr, &sheet, &check),
      kResultOk);
  EXPECT_EQ(sheet, 0);
  EXPECT_EQ(check, kSheetCheckLoopsOpen);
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
  // Calls that made no sheet leave the pcurves free.
  for (int i = 0; i < trim.n_curves; ++i) {
    EXPECT_EQ(ZILKMILDeleteEntity(1, &trim.curves[i]), kResultOk);
  }
  Release(trim);
  EXPECT_EQ(ZILKMILFaceSubsetSurface(surface, nullptr, &surface, &sense, &trim, nullptr, nullptr,
                                     nullptr),
            kResultWrongEntityType);
}

// A loop whose curve ends lie apart is open below the gap (no sheet, a result that asks for a
// wider tolerance) and closes above it; a loop with an edge shorter than the tolerance makes a
// faulty face there (a narrower tolerance mends it).
TEST_F(TrimmedSheet, AGapInALoopAsksForAWiderToleranceAndAShortEdgeForANarrowerOne) {
  struct Case {
    const char* what;
    double gap;        // how far the first curve stops short of its end (model units)
    double piece;      // > 0: the first curve's last stretch of this length made a curve of its own
    double tolerance;  // of the call
    int check;         // the maker's answer
  };
  const Case cases[] = {
      {"a 1e-5 gap at 1e-6", 1e-5, 0.0, 1e-6, kSheetCheckLoopsOpen},
      {"a 1e-5 gap at 1e-4", 1e-5, 0.0, 1e-4, kSheetCheckValid},
      {"an edge of 1e-4 at 1e-3", 0.0, 1e-4, 1e-3, kSheetCheckToleranceNotMet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int surface = 0;
    ZILKMILSurfaceTrimDataDef trim;
    ASSERT_TRUE(BoxFaceTrim(surface, trim));
    // The box's faces are 10 mm squares on planes, their edges running at unit speed.
    std::vector<int> curves(trim.curves, trim.curves + trim.n_curves);
    std::vector<ZILKMILDomain> intervals(trim.intervals, trim.intervals + trim.n_curves);
    std::vector<int> loops(trim.loop_numbers, trim.loop_numbers + trim.n_curves);
    ASSERT_NEAR(intervals[0].high - intervals[0].low, 10.0, 1e-9);
    intervals[0].high -= c.gap;
    if (c.piece > 0.0) {
      const ZILKMILDomain piece{intervals[0].high - c.piece, intervals[0].high};
      intervals[0].high = piece.low;
      curves.insert(curves.begin() + 1, curves[0]);
      intervals.insert(intervals.begin() + 1, piece);
      loops.insert(loops.begin() + 1, loops[0]);
    }
    ZILKMILSurfaceTrimDataDef data;
    data.n_curves = static_cast<int>(curves.size());
    data.curves = curves.data();
    data.intervals = intervals.data();
    data.loop_numbers = loops.data();
    // The face runs against its plane: the sheet is turned round to run with it.
    ZILKMILSurfaceMakeTrimmedSheetOpt options;
    options.correct_orientation = 1;
    int sheet = -1, check = -1;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &data, c.tolerance, &options,
                                                            &sheet, &check),
              kResultOk);
    EXPECT_EQ(check, c.check);
    EXPECT_EQ(sheet != 0, c.check == kSheetCheckValid);
    if (sheet != 0) {
      EXPECT_TRUE(CheckClean(sheet));
      EXPECT_NEAR(Area(sheet), 100.0, 1e-3);
      EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
    }
    Release(trim);
  }
}

// The coedges of a sheet carry the pcurves they were made from: every edge of the sheet has a
// coedge carrying a pcurve of the trim data (on the cylinder's seam, whose second use the sewing
// gives a 2D curve of its own, the first use), no pcurve is on two coedges, the kernel refuses to
// delete one while the sheet lives and lets one the sheet does not carry go; the sheet still
// checks clean, saves and reads back with its area. Deleting the sheet takes its pcurves with
// it.
TEST_F(TrimmedSheet, EachCoedgeCarriesThePCurveItWasMadeFrom) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("trimmed_sheet_" + std::to_string(::getpid()) + ".xt"))
                               .string();
  const std::u16string wide(path.begin(), path.end());
  for (const char* model : {"box10.brep", "cylinder_r3_h20.brep"}) {
    for (int face : TagList(ZILKMILBodyGetFaces, Import(model))) {
      SCOPED_TRACE(std::string(model) + ", face " + std::to_string(face));
      int surface = 0;
      ZILKMILLogical sense = 0;
      ZILKMILSurfaceTrimDataDef trim;
      ASSERT_EQ(ZILKMILFaceSubsetSurface(face, nullptr, &surface, &sense, &trim, nullptr, nullptr,
                                         nullptr),
                kResultOk);
      const std::vector<int> pcurves(trim.curves, trim.curves + trim.n_curves);
      ZILKMILSurfaceMakeTrimmedSheetOpt options;
      options.check_loops = options.repair = options.correct_orientation = 1;
      int sheet = 0, check = 0;
      ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-6, &options,
                                                              &sheet, &check),
                kResultOk);
      Release(trim);
      ASSERT_NE(sheet, 0);
      EXPECT_EQ(check, kSheetCheckValid);
      std::vector<int> carried;
      for (int edge : TagList(ZILKMILBodyGetEdges, sheet)) {
        int given = 0;
        for (int coedge : TagList(ZILKMILEdgeGetCoedges, edge)) {
          int curve = 0;
          ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &curve), kResultOk);
          if (std::find(pcurves.begin(), pcurves.end(), curve) == pcurves.end()) continue;
          EXPECT_EQ(std::count(carried.begin(), carried.end(), curve), 0) << curve;
          carried.push_back(curve);
          ++given;
        }
        EXPECT_GE(given, 1) << "edge " << edge;
      }
      EXPECT_GE(carried.size() + 1, pcurves.size());
      for (int pcurve : pcurves) {
        const bool held = std::count(carried.begin(), carried.end(), pcurve) != 0;
        EXPECT_EQ(ZILKMILDeleteEntity(1, &pcurve), held ? kResultEntityInUse : kResultOk) << pcurve;
      }
      EXPECT_TRUE(CheckClean(sheet));
      const double area = Area(sheet);
      EXPECT_NEAR(area, Area(face), 1e-6 * Area(face));

      ZILKMILFileSaveOpt save;
      ASSERT_EQ(ZILKMILSave(1, &sheet, wide.c_str(), &save), kResultOk);
      ZILKMILFileReadOpt read;
      int n = 0;
      int* parts = nullptr;
      ASSERT_EQ(ZILKMILRead(wide.c_str(), &read, &n, &parts), kResultOk);
      ASSERT_EQ(n, 1);
      const int back = parts[0];
      EXPECT_EQ(ZILKMILMemoryRelease(parts), kResultOk);
      EXPECT_TRUE(CheckClean(back));
      EXPECT_NEAR(Area(back), area, 1e-9 * area);
      EXPECT_EQ(ZILKMILDeleteEntity(1, &back), kResultOk);

      // The sheet takes the pcurves it held with it.
      EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
      for (int pcurve : carried) {
        ZILKMILLogical alive = 1;
        EXPECT_EQ(ZILKMILIsEntity(pcurve, &alive), kResultOk);
        EXPECT_EQ(alive, 0) << pcurve;
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// The pcurve on the surface of the 2D B-spline of the given degree, poles (u, v), knots and
// multiplicities.
int SplinePCurve(int surface, int degree, std::vector<double> poles, std::vector<double> knots,
                 std::vector<int> mults) {
  ZILKMILBSplCrvDef def;
  def.degree = degree;
  def.vertex_dim = 2;
  def.n_vertices = static_cast<int>(poles.size() / 2);
  def.vertex = poles.data();
  def.n_knots = static_cast<int>(knots.size());
  def.knot = knots.data();
  def.knot_mult = mults.data();
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve(&def, &curve), kResultOk);
  ZILKMILPCurveDef pdef;
  pdef.curve_2d = curve;
  pdef.surface = surface;
  int pcurve = 0;
  EXPECT_EQ(ZILKMILPCurveCreate(&pdef, &pcurve), kResultOk);
  return pcurve;
}

// A straight 2D pcurve on the surface from (u0, v0) to (u1, v1), over [0, 1].
int LinePCurve(int surface, double u0, double v0, double u1, double v1) {
  return SplinePCurve(surface, 1, {u0, v0, u1, v1}, {0.0, 1.0}, {2, 2});
}

// The sheet of the given loops at 1e-6 (or the tolerance given), every curve over [0, 1] (or over
// the intervals given) in one set, checked, repaired and turned to run with the surface as a
// face's build asks; its check result in `check`.
int SheetOfLoops(int surface, std::vector<int>& pcurves, std::vector<int>& loops, int& check,
                 std::vector<ZILKMILDomain> intervals = {}, double tolerance = 1e-6) {
  const size_t n = pcurves.size();
  if (intervals.empty()) intervals.assign(n, ZILKMILDomain{0.0, 1.0});
  std::vector<int> sets(n, 1);
  ZILKMILSurfaceTrimDataDef trim;
  trim.n_curves = static_cast<int>(n);
  trim.curves = pcurves.data();
  trim.intervals = intervals.data();
  trim.loop_numbers = loops.data();
  trim.set_numbers = sets.data();
  ZILKMILSurfaceMakeTrimmedSheetOpt options;
  options.check_loops = options.repair = options.correct_orientation = 1;
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, tolerance, &options,
                                                          &sheet, &check),
            kResultOk);
  return sheet;
}

// Loops the maker lays out before it builds them, each then a clean sheet of the patch's area:
// - on a periodic surface, curves lying in periods of their own (a source lays each edge's 2D
//   curve out alone): a patch of a cylinder across its seam whose right side is given a period
//   below the sides it meets. Taken as it stands, the wire would jump by the period and the face
//   fail the check (36); the moved curve is carried, moved.
// - a curve along a pole running past its neighbours' ends (a source's pole edge spans the whole
//   pole): a lune of a sphere from the equator to the pole. The pole's edge runs only between its
//   neighbours, without a 3D curve (an edge of no length is too short), and still carries the
//   given curve.
TEST_F(TrimmedSheet, LoopsInPeriodsOfTheirOwnOrAlongAPoleAreLaidOutBeforeTheyAreBuilt) {
  const double pi = std::acos(-1.0);
  struct Case {
    const char* what;
    const char* model;
    int surface_class;
    std::vector<std::array<double, 4>> sides;  // (u, v) to (u, v)
    double area;
  };
  // On the cylinder (radius 3) u is the angle round the axis, v the height; on the sphere
  // (radius 5) u is the angle round the axis, v the latitude with the top pole at pi / 2.
  const Case cases[] = {
      {"a cylinder patch across its seam, one side a period off",
       "cylinder_r3_h20.brep",
       kClassCylinder,
       {{{1.5 * pi, 2.0, 2.5 * pi, 2.0}},
        {{0.5 * pi, 2.0, 0.5 * pi, 8.0}},
        {{2.5 * pi, 8.0, 1.5 * pi, 8.0}},
        {{1.5 * pi, 8.0, 1.5 * pi, 2.0}}},
       3.0 * pi * 6.0},
      {"a sphere lune whose pole curve runs past its neighbours",
       "sphere_r5.brep",
       kClassSphere,
       {{{0.0, 0.0, 0.5 * pi, 0.0}},
        {{0.5 * pi, 0.0, 0.5 * pi, 0.5 * pi}},
        {{0.6 * pi, 0.5 * pi, -0.1 * pi, 0.5 * pi}},
        {{0.0, 0.5 * pi, 0.0, 0.0}}},
       25.0 * 0.5 * pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int surface = SurfaceOfClass(c.model, c.surface_class);
    ASSERT_NE(surface, 0);
    std::vector<int> pcurves;
    for (const auto& side : c.sides)
      pcurves.push_back(LinePCurve(surface, side[0], side[1], side[2], side[3]));
    std::vector<int> loops(pcurves.size(), 1);
    int check = 0;
    const int sheet = SheetOfLoops(surface, pcurves, loops, check);
    EXPECT_EQ(check, kSheetCheckValid);
    ASSERT_NE(sheet, 0);
    EXPECT_TRUE(CheckClean(sheet));
    EXPECT_NEAR(Area(sheet), c.area, 1e-6 * c.area);
    // Every given curve is the geometry of the coedge made from it.
    EXPECT_EQ(Carried(sheet, pcurves), 4);
    EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
  }
}

// A loop running down one side of a cylinder's seam and up the other, each side in pieces, and
// listed out of order: where it reaches the foot of the seam, the curve along the foot and the
// curve back up the other side start at one point and equally near in the parameters (a period
// away). Only going round the foot first takes in every curve; the loop is chained so and makes a
// clean sheet of the whole band.
TEST_F(TrimmedSheet, ALoopDownAndUpASeamIsChainedTheOneWayThatTakesEveryCurve) {
  const double pi = std::acos(-1.0);
  const int surface = SurfaceOfClass("cylinder_r3_h20.brep", kClassCylinder);
  ASSERT_NE(surface, 0);
  // (u, v) to (u, v); the listed order is the one the band's edges were found in.
  const std::array<double, 4> sides[] = {
      {0.0, 14.0, 0.0, 9.0},           {0.0, 14.0, -2.0 * pi, 14.0},
      {-2.0 * pi, 9.0, -2.0 * pi, 14.0}, {-2.0 * pi, 5.0, -2.0 * pi, 9.0},
      {-2.0 * pi, 2.0, -2.0 * pi, 5.0},  {-2.0 * pi, 2.0, 0.0, 2.0},
      {0.0, 5.0, 0.0, 2.0},            {0.0, 9.0, 0.0, 5.0}};
  std::vector<int> pcurves;
  for (const auto& side : sides)
    pcurves.push_back(LinePCurve(surface, side[0], side[1], side[2], side[3]));
  std::vector<int> loops(pcurves.size(), 1);
  int check = 0;
  const int sheet = SheetOfLoops(surface, pcurves, loops, check);
  EXPECT_EQ(check, kSheetCheckValid);
  ASSERT_NE(sheet, 0);
  EXPECT_TRUE(CheckClean(sheet));
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, sheet).size(), 1u);
  EXPECT_NEAR(Area(sheet), 2.0 * pi * 3.0 * 12.0, 1e-6 * 72.0 * pi);
  EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
}

// The rectangle [u0, u1] x [v0, v1] of the parameters as a loop running anticlockwise (clockwise
// for a hole), each side moved by the given number of periods in u.
void AddRectangle(int surface, double u0, double v0, double u1, double v1, bool hole, int loop,
                  const int (&moved)[4], double period, std::vector<int>& pcurves,
                  std::vector<int>& loops) {
  double corners[5][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
  if (hole) std::swap(corners[1], corners[3]);
  for (int i = 0; i < 4; ++i) {
    const double du = moved[i] * period;
    pcurves.push_back(LinePCurve(surface, corners[i][0] + du, corners[i][1], corners[i + 1][0] + du,
                                 corners[i + 1][1]));
    loops.push_back(loop);
  }
}

// Loops whose pcurves were made one by one in different periods of a periodic surface (a side of
// a loop, or a whole hole, a turn away): the sheet is the face meant, made without repair, each
// coedge carries the pcurve given for it (moved by the periods), every pcurve of the sheet lies
// on the given surface, and deleting the sheet and what was given leaves nothing behind.
TEST_F(TrimmedSheet, PCurvesInOtherPeriodsOfTheSurfaceAreCarriedMoved) {
  int cylinder = 0;
  for (int face : TagList(ZILKMILBodyGetFaces, Import("cylinder_r3_h20.brep"))) {
    int surface = 0, cls = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
    ASSERT_EQ(ZILKMILEntityGetClass(surface, &cls), kResultOk);
    if (cls == kClassCylinder) cylinder = surface;
  }
  ASSERT_NE(cylinder, 0);
  const double turn = 2.0 * M_PI;
  struct Case {
    const char* name;
    int outer[4];
    bool hole;
    int inner[4];
    double area;  // radius 3 times the parameter area
  };
  const Case cases[] = {
      {"a side a turn on", {0, 0, 1, 0}, false, {0, 0, 0, 0}, 3.0 * 2.5 * 8.0},
      {"two sides a turn back", {0, -1, -1, 0}, false, {0, 0, 0, 0}, 3.0 * 2.5 * 8.0},
      {"a hole a turn on", {0, 0, 0, 0}, true, {1, 1, 1, 1}, 3.0 * (2.5 * 8.0 - 1.0)},
      {"a hole split over two turns", {0, 0, 0, 0}, true, {1, 0, 0, 1}, 3.0 * (2.5 * 8.0 - 1.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long before = zilktest::EntityCount(partition_);
    std::vector<int> pcurves, loops;
    AddRectangle(cylinder, 0.5, 2.0, 3.0, 10.0, false, 1, c.outer, turn, pcurves, loops);
    if (c.hole) AddRectangle(cylinder, 1.0, 5.0, 2.0, 6.0, true, 2, c.inner, turn, pcurves, loops);
    // The 2D curves the pcurves were made from are the test's own.
    std::vector<int> bases;
    for (int pcurve : pcurves) {
      ZILKMILPCurveDef def;
      ASSERT_EQ(ZILKMILPCurveGetData(pcurve, &def), kResultOk);
      bases.push_back(def.curve_2d);
    }
    int check = 0;
    const int sheet = SheetOfLoops(cylinder, pcurves, loops, check);
    ASSERT_NE(sheet, 0);
    EXPECT_EQ(check, kSheetCheckValid);
    EXPECT_TRUE(CheckClean(sheet));
    EXPECT_NEAR(Area(sheet), c.area, 1e-6 * c.area);
    for (int coedge : TagList(ZILKMILBodyGetCoedges, sheet)) {
      int curve = 0;
      ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &curve), kResultOk);
      EXPECT_EQ(std::count(pcurves.begin(), pcurves.end(), curve), 1) << "coedge " << coedge;
      ZILKMILPCurveDef def;
      ASSERT_EQ(ZILKMILPCurveGetData(curve, &def), kResultOk);
      EXPECT_EQ(def.surface, cylinder);
    }
    EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
    for (int entity : pcurves) {
      ZILKMILLogical alive = 0;
      if (ZILKMILIsEntity(entity, &alive) == kResultOk && alive) {
        EXPECT_EQ(ZILKMILDeleteEntity(1, &entity), kResultOk);
      }
    }
    for (int entity : bases) {
      ZILKMILLogical alive = 0;
      if (ZILKMILIsEntity(entity, &alive) == kResultOk && alive) {
        EXPECT_EQ(ZILKMILDeleteEntity(1, &entity), kResultOk);
      }
    }
    EXPECT_EQ(zilktest::EntityCount(partition_), before);
  }
}

// A 2D curve that starts with a sliver of a span (4e-8 long, as surface fitting leaves them) and
// runs on tangent-continuously past it: the edge's 3D curve, built in pieces, joined its sliver
// piece with a small tangent break, and the sheet failed the check with a tangent fault (31).
// The sheet of a triangle on a cylinder (radius 3) with that curve as one side checks clean.
TEST_F(TrimmedSheet, AnEdgeOverASliverSpanOfItsCurveKeepsItsTangents) {
  const int surface = SurfaceOfClass("cylinder_r3_h20.brep", kClassCylinder);
  ASSERT_NE(surface, 0);
  // Degree 11, C1 at its sliver's end, from (2 pi, 8.78) down to (5.73, 7.22).
  const std::vector<double> poles = {
      6.28318531276964,   8.7829018601079092, 6.2831853124278201, 8.7829018601075095,
      6.2831853120870296, 8.7829018601095594, 6.2831853117429803, 8.78290186010409,
      6.2831853114059797, 8.7829018601141993, 6.28318531105751,   8.7829018601001998,
      6.2831853107236002, 8.7829018601151496, 6.2831853103750896, 8.7829018601028004,
      6.2831853100380997, 8.7829018601105897, 6.2831853096941401, 8.7829018601070192,
      6.28318530935318,   8.7829018601080193, 6.22582179247759,   8.7829018610845999,
      6.1685482540356302, 8.74403848118091,   6.1123684076120002, 8.6665675793797696,
      6.0578147166782204, 8.5545260214415109, 6.0051404150493397, 8.4134580068054703,
      5.9544374238308304, 8.2490204921230799, 5.9056990516461703, 8.0662617572607207,
      5.8588463678783897, 7.8693671629020203, 5.8137371357138896, 7.6616661451857198,
      5.7701761945729597, 7.4456944962927496, 5.727946179282414,  7.2231059771456056};
  const std::vector<double> knots = {42.359276833313402, 42.359276871627102, 48.792149205653502};
  const double seam = poles[0], top = poles[1], left = poles[42], low = poles[43];
  std::vector<int> pcurves = {SplinePCurve(surface, 11, poles, knots, {12, 10, 12}),
                              LinePCurve(surface, left, low, seam, low),
                              LinePCurve(surface, seam, low, seam, top)};
  std::vector<int> loops(3, 1);
  int check = -1;
  const int sheet =
      SheetOfLoops(surface, pcurves, loops, check, {{knots[0], knots[2]}, {0.0, 1.0}, {0.0, 1.0}});
  EXPECT_EQ(check, kSheetCheckValid);
  ASSERT_NE(sheet, 0);
  EXPECT_TRUE(CheckClean(sheet));
  EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
}

// The edges' 3D curves are built in pieces, and where the 2D curve runs on smoothly a join may
// still break the tangent by microradians (more than the confusion distance moves to mend):
// - a face of a sample model with its loop projected onto its B-spline surface (one side a
//   degree-8 curve of 17 spans), made again at 1e-3: its edge broke the tangent by 2.7e-6 rad at
//   a join and the sheet failed the check with a tangent fault (31); it checks clean;
// - a real corner of a 2D curve (a turn of 1e-5 rad at a knot of a curve on a cylinder) stays in
//   the edge, which the check reports, although mending it would move the curve by less than the
//   tolerance.
TEST_F(TrimmedSheet, AnEdgeKeepsItsTangentsAcrossTheJoinsOfItsPiecesButNotAcrossARealCorner) {
  {
    SCOPED_TRACE("projected loop");
    const int face = TagList(ZILKMILBodyGetFaces, Import("bspline_face_projected_loop.brep")).at(0);
    ZILKMILOutputTrimmedSurfaceOpt options;
    options.want_bsurf = 0;
    int surface = 0;
    ZILKMILLogical sense = 0;
    ZILKMILSurfaceTrimDataDef trim;
    ASSERT_EQ(ZILKMILFaceSubsetSurface(face, &options, &surface, &sense, &trim, nullptr, nullptr,
                                       nullptr),
              kResultOk);
    ZILKMILSurfaceMakeTrimmedSheetOpt sheet_options;
    sheet_options.check_loops = sheet_options.repair = sheet_options.correct_orientation = 1;
    int sheet = 0, check = -1;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &trim, 1e-3, &sheet_options,
                                                            &sheet, &check),
              kResultOk);
    Release(trim);
    EXPECT_EQ(check, kSheetCheckValid);
    ASSERT_NE(sheet, 0);
    EXPECT_TRUE(CheckClean(sheet));
    EXPECT_NEAR(Area(sheet), Area(face), 1e-6 * Area(face));
    EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
  }
  {
    SCOPED_TRACE("corner");
    const int surface = SurfaceOfClass("cylinder_r3_h20.brep", kClassCylinder);
    ASSERT_NE(surface, 0);
    // Degree 2, two arcs meeting at (1.5, 5) at knot 1, the second leaving 1e-5 rad to the left
    // of where the first arrives.
    const double turn = 1e-5, arrive[2] = {0.4, 1.4};
    const double leave[2] = {arrive[0] * std::cos(turn) - arrive[1] * std::sin(turn),
                             arrive[0] * std::sin(turn) + arrive[1] * std::cos(turn)};
    const std::vector<double> poles = {1.0, 2.0, 1.1, 3.6, 1.5, 5.0, 1.5 + leave[0], 5.0 + leave[1],
                                       2.0, 8.0};
    // The session refuses a curve that breaks its tangent: the curve and the sheet are made with
    // that off, as the sheet maker's callers do on that refusal.
    ZILKMILSessionSetContinuityCheckFlag(0);
    std::vector<int> pcurves = {SplinePCurve(surface, 2, poles, {0.0, 1.0, 2.0}, {3, 2, 3}),
                                LinePCurve(surface, 2.0, 8.0, 1.0, 8.0),
                                LinePCurve(surface, 1.0, 8.0, 1.0, 2.0)};
    std::vector<int> loops(3, 1);
    int check = -1;
    const int sheet =
        SheetOfLoops(surface, pcurves, loops, check, {{0.0, 2.0}, {0.0, 1.0}, {0.0, 1.0}}, 1e-3);
    ZILKMILSessionSetContinuityCheckFlag(1);
    EXPECT_EQ(check, kSheetCheckValid);
    ASSERT_NE(sheet, 0);
    ZILKMILBodyCheckOpt check_options;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    ASSERT_EQ(ZILKMILCheckBody(sheet, &check_options, &n, &faults), kResultOk);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(faults[0].code, kFaultNotG1);
    int cls = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(faults[0].entity, &cls), kResultOk);
    EXPECT_EQ(cls, kClassEdge);
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
  }
}

// A surface closed in a direction it is not periodic in (a B-spline band round a square, height
// u, round v, its first and last v iso lines one line in space) trimmed all round: the loop's two
// sides along the closure lie one at each end of v. When a side is given at the wrong end (as a
// curve projected or taken from a source edge on its own may be), it is moved across the
// closure: the sheet is the same clean band; taken as it stood the loop jumped across the whole
// band and the sheet came only out of a repair (38).
TEST_F(TrimmedSheet, ASideAlongTheClosureOfASurfaceIsMovedToTheEndItsLoopRunsTo) {
  const double ring[][2] = {{1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 0}};
  std::vector<double> vertices;
  for (double z : {0.0, 1.0})
    for (const auto& p : ring) vertices.insert(vertices.end(), {p[0], p[1], z});
  double u_knots[] = {0.0, 1.0}, v_knots[] = {0.0, 1.0, 2.0, 3.0, 4.0};
  int u_mults[] = {2, 2}, v_mults[] = {3, 1, 1, 1, 3};
  ZILKMILBSplSrfDef def;
  def.u_degree = 1;
  def.v_degree = 2;
  def.n_u_vertices = 2;
  def.n_v_vertices = 6;
  def.vertex = vertices.data();
  def.n_u_knots = 2;
  def.n_v_knots = 5;
  def.u_knot = u_knots;
  def.v_knot = v_knots;
  def.u_knot_mult = u_mults;
  def.v_knot_mult = v_mults;
  int surface = 0;
  ASSERT_EQ(ZILKMILCreateBSplSurface(&def, &surface), kResultOk);
  double area = 0.0;
  for (const double side : {4.0, 0.0}) {
    SCOPED_TRACE(side == 4.0 ? "the side at the end its loop runs to" : "the side across");
    std::vector<int> pcurves = {
        LinePCurve(surface, 0.0, 0.0, 0.0, 4.0), LinePCurve(surface, 0.0, side, 1.0, side),
        LinePCurve(surface, 1.0, 4.0, 1.0, 0.0), LinePCurve(surface, 1.0, 0.0, 0.0, 0.0)};
    std::vector<int> loops(4, 1);
    int check = 0;
    const int sheet = SheetOfLoops(surface, pcurves, loops, check);
    EXPECT_EQ(check, kSheetCheckValid);
    ASSERT_NE(sheet, 0);
    EXPECT_TRUE(CheckClean(sheet));
    if (area == 0.0) area = Area(sheet);
    EXPECT_NEAR(Area(sheet), area, 1e-9 * area);
    // Every given curve is the geometry of the coedge made from it, but for one of the two sides
    // along the closure: the sewing makes them one edge, as on a cylinder's seam.
    EXPECT_EQ(Carried(sheet, pcurves), 3);
    EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
  }
  EXPECT_GT(area, 4.0);  // the band's height times a perimeter over 4
}

}  // namespace
// Loops of one set that bound regions apart each make a face, with the holes inside them; loops
// of one region make one face. Two regions given as one set lost the smaller in silence: the
// engine's face repair dropped its loop and the sheet checked clean with the larger's area alone.
TEST_F(TrimmedSheet, LoopsOfOneSetBoundingRegionsApartMakeAFaceEach) {
  const int surface = SurfaceOfClass("box10.brep", kClassPlane);
  ASSERT_NE(surface, 0);
  struct Square {
    double x, y, side;
    bool clockwise;
  };
  struct Case {
    const char* name;
    std::vector<Square> loops;
    size_t faces;
    double area;
  };
  const Case cases[] = {
      {"two regions apart", {{0, 0, 2, false}, {5, 0, 1, false}}, 2, 5.0},
      {"a hole", {{0, 0, 6, false}, {1, 1, 4, true}}, 1, 20.0},
      {"an island in a hole", {{0, 0, 6, false}, {1, 1, 4, true}, {2, 2, 1, false}}, 2, 21.0},
      {"a region with a hole beside another",
       {{10, 0, 1, false}, {0, 0, 6, false}, {1, 1, 4, true}},
       2,
       21.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> pcurves, loops;
    int loop = 0;
    for (const Square& q : c.loops) {
      ++loop;
      std::vector<std::array<double, 2>> corners = {
          {q.x, q.y}, {q.x + q.side, q.y}, {q.x + q.side, q.y + q.side}, {q.x, q.y + q.side}};
      if (q.clockwise) std::reverse(corners.begin(), corners.end());
      for (size_t i = 0; i < 4; ++i) {
        const auto& from = corners[i];
        const auto& to = corners[(i + 1) % 4];
        pcurves.push_back(LinePCurve(surface, from[0], from[1], to[0], to[1]));
        loops.push_back(loop);
      }
    }
    int check = -1;
    int sheet = SheetOfLoops(surface, pcurves, loops, check);
    ASSERT_NE(sheet, 0);
    EXPECT_EQ(check, kSheetCheckValid);
    EXPECT_EQ(TagList(ZILKMILBodyGetFaces, sheet).size(), c.faces);
    EXPECT_NEAR(Area(sheet), c.area, 1e-9);
    EXPECT_TRUE(CheckClean(sheet));
    EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
  }
}
