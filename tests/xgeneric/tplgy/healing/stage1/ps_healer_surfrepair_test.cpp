// The healer's surface questions and repairs: the pole of a B-spline face's control net, found on
// the one collapsed boundary row or column of nets built in the kernel; a huge plane converted
// over its face's span, a nearly collapsed boundary made an exact pole, a surface shared by two
// faces left alone and one no face uses deleted, never a face lost; an edge leaving a surface
// steeply; the box of a face's edges and a one-face body remade as a sheet.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_surfrepair_detail.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

enum class SrCollapse {
  kNone,
  kFirstRow,
  kLastRow,
  kBothRows,
  kFirstColumn,
  kLastColumn,
  kBothColumns
};

constexpr int kSrRows = 5;
constexpr int kSrRowLength = 4;

// A 5 x 4 net of a bilinear patch over [0, 40] x [0, 30] with the chosen boundaries drawn together
// onto the point (-5, -5, 7) (rows) or (50, 50, -3) (columns): each control point of a collapsed
// boundary lies 1e-9 further along x than the one before, so that the middle one is told apart
// while the boundary's polygon stays far below 1e-7. With a weight, every control point gets
// weight 1 + (row + point) / 10 and is stored multiplied by it.
std::vector<double> SrNet(SrCollapse collapse, bool rational) {
  const bool rowCollapsed[2] = {
      collapse == SrCollapse::kFirstRow || collapse == SrCollapse::kBothRows,
      collapse == SrCollapse::kLastRow || collapse == SrCollapse::kBothRows};
  const bool columnCollapsed[2] = {
      collapse == SrCollapse::kFirstColumn || collapse == SrCollapse::kBothColumns,
      collapse == SrCollapse::kLastColumn || collapse == SrCollapse::kBothColumns};
  std::vector<double> net;
  for (int i = 0; i < kSrRows; ++i) {
    for (int j = 0; j < kSrRowLength; ++j) {
      double p[3] = {10.0 * i, 10.0 * j, 0.1 * i * j};
      if ((i == 0 && rowCollapsed[0]) || (i == kSrRows - 1 && rowCollapsed[1])) {
        p[0] = -5.0 + 1e-9 * j;
        p[1] = -5.0;
        p[2] = 7.0;
      } else if ((j == 0 && columnCollapsed[0]) || (j == kSrRowLength - 1 && columnCollapsed[1])) {
        p[0] = 50.0 + 1e-9 * i;
        p[1] = 50.0;
        p[2] = -3.0;
      }
      const double w = rational ? 1.0 + (i + j) / 10.0 : 1.0;
      for (const double x : p) net.push_back(x * w);
      if (rational) net.push_back(w);
    }
  }
  return net;
}

// The face of a sheet made on a bilinear B-spline surface through the net, with the session's
// checks off (a collapsed boundary is what they refuse); 0 when the kernel refused.
int SrNetFace(const std::vector<double>& net, bool rational) {
  const std::vector<double> uKnots = {0, 0, 0.25, 0.5, 0.75, 1, 1};
  const std::vector<double> vKnots = {0, 0, 1.0 / 3, 2.0 / 3, 1, 1};
  const ZILKMILLogical selfX = ZILKMILSessionIsSelf_X_CheckEnabled();
  const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
  ZILKMILSessionSetSelf_X_CheckFlag(0);
  ZILKMILSessionSetContinuityCheckFlag(0);
  int surface = 0, sheet = 0, face = 0;
  if (ZILKMILCreateBSplSurface_2(rational ? 4 : 3, 2, 2, kSrRows, kSrRowLength, net.data(),
                                 uKnots.data(), vKnots.data(), 0, 0,
                                 &surface) == zilkmil::kResultOk &&
      ZILKMILSurfaceMakeSheetBody(surface, ZILKMILSpan{0, 0, 1, 1}, &sheet) == zilkmil::kResultOk) {
    Ps_KernelArray<int> faces;
    if (ZILKMILBodyGetFaces(sheet, faces.count(), faces.out()) == zilkmil::kResultOk &&
        faces.Count() == 1)
      face = faces[0];
  }
  ZILKMILSessionSetSelf_X_CheckFlag(selfX);
  ZILKMILSessionSetContinuityCheckFlag(continuity);
  return face;
}

struct SrPoleCase {
  const char* what;
  SrCollapse collapse;
  bool found;
  // The control point expected: row and point index.
  int row;
  int point;
};

const SrPoleCase kSrPoleCases[] = {
    {"no boundary collapsed", SrCollapse::kNone, false, 0, 0},
    {"first row", SrCollapse::kFirstRow, true, 0, 2},
    {"last row", SrCollapse::kLastRow, true, 4, 2},
    {"both rows (sphere-like)", SrCollapse::kBothRows, false, 0, 0},
    {"first column", SrCollapse::kFirstColumn, true, 2, 0},
    {"last column", SrCollapse::kLastColumn, true, 2, 3},
    {"both columns", SrCollapse::kBothColumns, false, 0, 0},
};

// The expected pole: the net's control point with its weight divided out.
ZILKMILVector SrControlPoint(const std::vector<double>& net, bool rational, int row, int point) {
  const int dim = rational ? 4 : 3;
  const double* v = net.data() + (row * kSrRowLength + point) * dim;
  const double w = rational ? v[3] : 1.0;
  return ZILKMILVector{v[0] / w, v[1] / w, v[2] / w};
}

class HealerSurfaceRepairTest : public TopologySession {};

// The pole of each net, plain and rational, through the kernel's record of the face's surface.
TEST_F(HealerSurfaceRepairTest, PoleIsTheMiddlePointOfTheOneCollapsedBoundary) {
  for (const bool rational : {false, true}) {
    for (const SrPoleCase& c : kSrPoleCases) {
      SCOPED_TRACE(std::string(c.what) + (rational ? ", rational" : ""));
      const std::vector<double> net = SrNet(c.collapse, rational);
      const int face = SrNetFace(net, rational);
      ASSERT_NE(face, 0);
      ZILKMILPointDef pole;
      pole.position = ZILKMILVector{123.0, 456.0, 789.0};
      EXPECT_EQ(Ps_Healer::FindSurfacePole(face, pole), c.found);
      if (!c.found) {
        EXPECT_EQ(pole.position.x, 123.0);  // nothing written
        continue;
      }
      const ZILKMILVector expected = SrControlPoint(net, rational, c.row, c.point);
      EXPECT_NEAR(pole.position.x, expected.x, 1e-12);
      EXPECT_NEAR(pole.position.y, expected.y, 1e-12);
      EXPECT_NEAR(pole.position.z, expected.z, 1e-12);
    }
  }
}

// Faces whose surface has no net to look at, or none collapsed at a boundary: a plane, a cube
// face, the catalogue's patch whose collapsed row lies inside the net, and a tag that is no face.
TEST_F(HealerSurfaceRepairTest, NoPoleWithoutABSplineNetCollapsedAtABoundary) {
  const int cube = zilkmil::testing::EdgeWithoutCurve(true);
  const int patch = zilkmil::testing::CollapsedRowBSplinePatch();
  const int plane = zilkmil::testing::HugePlaneFace(true);
  ASSERT_TRUE(cube != 0 && patch != 0 && plane != 0);
  const struct {
    const char* what;
    int face;
  } cases[] = {
      {"cube face", List(ZILKMILBodyGetFaces, cube).at(0)},
      {"collapsed inner row", List(ZILKMILBodyGetFaces, patch).at(0)},
      {"plane", List(ZILKMILBodyGetFaces, plane).at(0)},
      {"not a face", cube},
      {"dead tag", 987654},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZILKMILPointDef pole;
    EXPECT_FALSE(Ps_Healer::FindSurfacePole(c.face, pole));
  }
}

// The net rule alone, on records the kernel would not make: a weight of exactly 0 counts as 1
// (the stored coordinates come out unchanged), and records too small or of an unknown vertex
// size give no pole.
TEST(HealerSurfacePoleNet, WeightZeroAndBadRecords) {
  // Three rows of three rational points; the last row collapsed onto (2, 4, 6) with weight 0 at
  // its middle point.
  std::vector<double> net;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i == 2)
        net.insert(net.end(), {2.0, 4.0, 6.0, j == 1 ? 0.0 : 1.0});
      else
        net.insert(net.end(), {double(i), double(j), 0.0, 1.0});
    }
  ZILKMILVector pole{};
  ASSERT_TRUE(ps_healersurface::NetPole(3, 3, 4, net.data(), pole));
  EXPECT_EQ(pole.x, 2.0);
  EXPECT_EQ(pole.y, 4.0);
  EXPECT_EQ(pole.z, 6.0);

  const struct {
    int rows, rowLength, dimension;
    const double* vertices;
  } bad[] = {
      {0, 3, 4, net.data()}, {3, 0, 4, net.data()}, {3, 3, 5, net.data()}, {3, 3, 4, nullptr}};
  for (const auto& b : bad)
    EXPECT_FALSE(ps_healersurface::NetPole(b.rows, b.rowLength, b.dimension, b.vertices, pole));
}

// ---- Surface repairs --------------------------------------------------------------------------

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::ClassOf;

int SrOnlyFace(int body) {
  Ps_KernelArray<int> faces;
  EXPECT_EQ(ZILKMILBodyGetFaces(body, faces.count(), faces.out()), zilkmil::kResultOk);
  EXPECT_EQ(faces.Count(), 1);
  return faces.Count() > 0 ? faces[0] : 0;
}

// The faces of the partition's bodies, all together.
long SrFaceCount(int partition) {
  Ps_KernelArray<int> bodies;
  EXPECT_EQ(ZILKMILPartitionAskBodies(partition, bodies.count(), bodies.out()), zilkmil::kResultOk);
  long faces = 0;
  for (int i = 0; i < bodies.Count(); ++i) {
    int n = 0;
    EXPECT_EQ(ZILKMILBodyGetFaces(bodies[i], &n, nullptr), zilkmil::kResultOk);
    faces += n;
  }
  return faces;
}

// A one-face sheet on a B-spline patch of 3 rows of 2 points, 10 x 10 in z = 0, whose first row
// is drawn together to `gap` (0: the patch is a plain square).
int SrNarrowedPatch(double gap) {
  const std::vector<double> poles = {0, 0, 0, gap, 0, 0, 0, 5, 0, 10, 5, 0, 0, 10, 0, 10, 10, 0};
  const std::vector<double> uKnots = {0, 0, 0, 1, 1, 1};
  const std::vector<double> vKnots = {0, 0, 1, 1};
  const ZILKMILLogical selfX = ZILKMILSessionIsSelf_X_CheckEnabled();
  const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
  ZILKMILSessionSetSelf_X_CheckFlag(0);
  ZILKMILSessionSetContinuityCheckFlag(0);
  int surface = 0, sheet = 0;
  if (ZILKMILCreateBSplSurface_2(3, 3, 2, 3, 2, poles.data(), uKnots.data(), vKnots.data(), 0, 0,
                                 &surface) == zilkmil::kResultOk &&
      ZILKMILSurfaceMakeSheetBody(surface, ZILKMILSpan{0, 0, 1, 1}, &sheet) != zilkmil::kResultOk)
    sheet = 0;
  ZILKMILSessionSetSelf_X_CheckFlag(selfX);
  ZILKMILSessionSetContinuityCheckFlag(continuity);
  return sheet;
}

// The plane of the huge face converted to a B-spline over the face's span: the face keeps its
// area, name and count; a smooth 10 x 10 B-spline patch stays exactly as it is.
TEST_F(HealerSurfaceRepairTest, HugePlaneIsConvertedOverItsFaceSpan) {
  for (const bool huge : {true, false}) {
    SCOPED_TRACE(huge ? "huge plane" : "smooth patch");
    const int sheet =
        huge ? zilkmil::testing::HugePlaneFace() : zilkmil::testing::FoldedBSplinePatch(true);
    ASSERT_NE(sheet, 0);
    const int face = SrOnlyFace(sheet);
    const int surface = zilkmil::testing::SurfaceOf(face);
    const double area = Amount(face);
    const long faces = SrFaceCount(partition_);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(sheet);
    healer.FixSurfaceDomain(surface);
    EXPECT_EQ(SrFaceCount(partition_), faces);
    if (!huge) {
      EXPECT_TRUE(state.ExactlyAsItWas());
      continue;
    }
    const int converted = zilkmil::testing::SurfaceOf(face);
    EXPECT_NE(converted, surface);
    EXPECT_EQ(ClassOf(converted), zilkmil::kClassBSplineSurface);
    EXPECT_FALSE(Alive(surface));
    EXPECT_NEAR(Amount(face), area, 1e-6 * area);
    EXPECT_EQ(zilkmil::testing::NameOf(face), "face 0");
    // One surface in place of another.
    EXPECT_EQ(state.NewEntities(), 0);
  }
}

// The huge plane's surface also on a second face: nothing is done; on no face: it is deleted.
TEST_F(HealerSurfaceRepairTest, SharedSurfaceIsLeftAloneAndAnUnusedOneDeleted) {
  ZILKMILPlaneDef def;
  int plane = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&def, &plane), zilkmil::kResultOk);
  int first = 0, second = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(plane, ZILKMILSpan{-5e6, -5e6, 0, 0}, &first),
            zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(plane, ZILKMILSpan{0, 0, 5e6, 5e6}, &second),
            zilkmil::kResultOk);
  // The second face is put on the first face's plane (the same plane): one surface, two faces.
  const int shared = zilkmil::testing::SurfaceOf(SrOnlyFace(first));
  const int secondFace = SrOnlyFace(second);
  const int own = zilkmil::testing::SurfaceOf(secondFace);
  ZILKMILLogical sense = 1;
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(secondFace), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &secondFace, &shared, &sense), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &own), zilkmil::kResultOk);
  ASSERT_EQ(zilkmil::testing::SurfaceOf(secondFace), shared);
  {
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(first);
    healer.FixSurfaceDomain(shared);
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
  int unused = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&def, &unused), zilkmil::kResultOk);
  const long faces = SrFaceCount(partition_);
  Ps_Healer healer(first);
  healer.FixSurfaceDomain(unused);
  EXPECT_FALSE(Alive(unused));
  EXPECT_EQ(SrFaceCount(partition_), faces);
}

// A surface no face uses but geometry is built on: the kernel refuses its deletion, and only
// the geometry built on it that nothing uses goes instead. An offset surface that a face holds
// stays, and so does the face.
TEST_F(HealerSurfaceRepairTest, HeldOrphanSurfaceLosesOnlyItsUnusedOwners) {
  for (const bool onFace : {true, false}) {
    SCOPED_TRACE(onFace ? "offset on a face" : "free offset");
    ZILKMILPlaneDef def;
    int plane = 0, offset = 0, sheet = 0;
    ASSERT_EQ(ZILKMILCreatePlane(&def, &plane), zilkmil::kResultOk);
    ZILKMILOffsetSurfaceDef offsetDef;
    offsetDef.base_surface = plane;
    offsetDef.distance = 2.0;
    ASSERT_EQ(ZILKMILCreateOffsetSurface(&offsetDef, &offset), zilkmil::kResultOk);
    if (onFace) {
      // The sheet's face is given the offset surface itself in place of the copy it was made on.
      ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(offset, ZILKMILSpan{0, 0, 10, 10}, &sheet),
                zilkmil::kResultOk);
      const int face = SrOnlyFace(sheet);
      const int made = zilkmil::testing::SurfaceOf(face);
      if (made != offset) {
        int current = 0;
        ZILKMILLogical sense = 1;
        ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face, &current, &sense), zilkmil::kResultOk);
        ASSERT_EQ(ZILKMILTplgyDeleteGeom(face), zilkmil::kResultOk);
        ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &offset, &sense), zilkmil::kResultOk);
        ASSERT_EQ(ZILKMILDeleteEntity(1, &made), zilkmil::kResultOk);
      }
      ASSERT_EQ(zilkmil::testing::SurfaceOf(face), offset);
    }
    const long faces = SrFaceCount(partition_);
    Ps_Healer healer(sheet);
    // The plane's unbounded span makes it a surface to convert; no face uses it.
    healer.FixSurfaceDomain(plane);
    EXPECT_TRUE(Alive(plane));
    EXPECT_EQ(Alive(offset), onFace);
    EXPECT_EQ(SrFaceCount(partition_), faces);
    if (onFace) {
      EXPECT_NEAR(Amount(sheet), 100.0, 1e-9);
    }
  }
}

// A spun surface whose boundary iso-curve meets the axis goes to the re-creation with poles
// without a length being taken; a plane given the same answer is left alone. Either way the face
// stays.
TEST_F(HealerSurfaceRepairTest, SingularBoundaryOfASpunSurfaceGoesToThePoleRecreation) {
  int line = 0, profile = 0, spun = 0, spunSheet = 0;
  ZILKMILLineDef lineDef;
  lineDef.location = ZILKMILVector{0, 0, 0};
  lineDef.direction = ZILKMILVector{0.6, 0, 0.8};
  ASSERT_EQ(ZILKMILCreateLine(&lineDef, &line), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateTrimCurve(line, 0.0, 5.0, &profile), zilkmil::kResultOk);
  ZILKMILSingleAxisDef axis;
  ASSERT_EQ(ZILKMILSpinCurveWithOptions(profile, axis, nullptr, &spun), zilkmil::kResultOk);
  ASSERT_EQ(ClassOf(spun), zilkmil::kClassSpunSurface);
  ZILKMILSpan span{};
  ASSERT_EQ(ZILKMILSurfaceGetSpan(spun, &span), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(spun, span, &spunSheet), zilkmil::kResultOk);
  const int planeSheet = zilkmil::testing::HugePlaneFace(true);
  ASSERT_NE(planeSheet, 0);

  const struct {
    const char* what;
    int sheet;
    bool recreated;
  } cases[] = {{"spun", spunSheet, true}, {"plane", planeSheet, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int face = SrOnlyFace(c.sheet);
    const int surface = zilkmil::testing::SurfaceOf(face);
    zilktest::KernelScript script;
    script.Answer("ZILKMILSurfaceUIsoparamCurve", zilkmil::kResultAtSingularity);
    // The replacement's first step, the owning-face query, is the sign that the re-creation
    // ran; it is refused, so that the (slow) re-making of the spun surface's net is not run.
    script.Answer("ZILKMILSurfaceGetOwningFaces", zilkmil::kResultFailure);
    Ps_Healer healer(c.sheet);
    healer.FixSurfaceDomain(surface);
    EXPECT_EQ(script.Calls("ZILKMILGetCurveLength"), 0);
    EXPECT_EQ(script.Calls("ZILKMILSurfaceGetOwningFaces") > 0, c.recreated);
    EXPECT_EQ(SrOnlyFace(c.sheet), face);
  }
}

// A boundary 5e-5 long is made an exact pole on its one face (the face then has a pole and keeps
// its area); on no face the surface is deleted; a patch whose collapsed row lies inside, or a
// tag that is no surface, is left as it is.
TEST_F(HealerSurfaceRepairTest, DegenerateBoundaryIsMadeAnExactPole) {
  const int sheet = SrNarrowedPatch(5e-5);
  ASSERT_NE(sheet, 0);
  const int face = SrOnlyFace(sheet);
  const int surface = zilkmil::testing::SurfaceOf(face);
  ZILKMILPointDef pole;
  EXPECT_FALSE(Ps_Healer::FindSurfacePole(face, pole));
  const double area = Amount(face);
  Ps_Healer healer(sheet);
  healer.FixDegenerateSurface(surface);
  const int remade = zilkmil::testing::SurfaceOf(face);
  EXPECT_NE(remade, surface);
  EXPECT_FALSE(Alive(surface));
  EXPECT_TRUE(Ps_Healer::FindSurfacePole(face, pole));
  EXPECT_NEAR(Amount(face), area, 1e-3 * area);

  // The same surface free of any face.
  const int freeSheet = SrNarrowedPatch(5e-5);
  const int freeSurface = zilkmil::testing::SurfaceOf(SrOnlyFace(freeSheet));
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(freeSurface, &copy), zilkmil::kResultOk);
  healer.FixDegenerateSurface(copy);
  EXPECT_FALSE(Alive(copy));

  const int inner = zilkmil::testing::CollapsedRowBSplinePatch();
  const int square = SrNarrowedPatch(10.0);
  ASSERT_TRUE(inner != 0 && square != 0);
  for (const int untouched : {inner, square}) {
    const zilktest::PartitionState state(partition_);
    healer.FixDegenerateSurface(zilkmil::testing::SurfaceOf(SrOnlyFace(untouched)));
    healer.FixDegenerateSurface(SrOnlyFace(untouched));
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// A nearly collapsed boundary made again with poles: a new B-spline surface with an exact pole
// on the face, the old one gone, the area kept. A refused attach is undone: the face keeps its
// old surface, which is not deleted, and nothing is left behind. The catalogue's patch whose
// collapsed row lies inside its net cannot be mended by poles (the re-made surface is as
// degenerate and is not taken): it keeps its surface, and nothing is left behind either.
TEST_F(HealerSurfaceRepairTest, RecreationWithPolesReplacesTheSurfaceOrLeavesItInUse) {
  const struct {
    const char* what;
    bool innerRow;
    bool refused;
  } cases[] = {{"attach made", false, false},
               {"attach refused", false, true},
               {"collapsed row inside", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int sheet =
        c.innerRow ? zilkmil::testing::CollapsedRowBSplinePatch() : SrNarrowedPatch(5e-5);
    ASSERT_NE(sheet, 0);
    const int face = SrOnlyFace(sheet);
    const int surface = zilkmil::testing::SurfaceOf(face);
    const double area = Amount(face);
    const long faces = SrFaceCount(partition_);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(sheet);
    {
      zilktest::KernelScript script;
      if (c.refused) script.Answer("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, 2);
      healer.RecreateSurfaceWithPoles(surface);
    }
    EXPECT_EQ(SrFaceCount(partition_), faces);
    EXPECT_EQ(SrOnlyFace(sheet), face);
    if (c.refused || c.innerRow) {
      EXPECT_EQ(zilkmil::testing::SurfaceOf(face), surface);
      EXPECT_TRUE(state.ExactlyAsItWas());
      continue;
    }
    const int remade = zilkmil::testing::SurfaceOf(face);
    EXPECT_NE(remade, surface);
    EXPECT_EQ(ClassOf(remade), zilkmil::kClassBSplineSurface);
    EXPECT_FALSE(Alive(surface));
    ZILKMILPointDef pole;
    EXPECT_TRUE(Ps_Healer::FindSurfacePole(face, pole));
    EXPECT_NEAR(Amount(face), area, 1e-3 * area);
    // One surface in place of another; the pcurves the edges held in the old surface's
    // parameters go with it.
    EXPECT_LE(state.NewEntities(), 0);
  }
}

// The thresholds of the surface tests on either side: a boundary longer than 500 or a span
// value beyond 2e7 (either sign) makes a surface huge; one shorter than 1e-4 makes it
// degenerate; a boundary polygon shorter than 1e-7 is collapsed.
TEST(HealerSurfaceThresholds, EachBoundOnEitherSide) {
  const ZILKMILSpan small{-1.0, -1.0, 1.0, 1.0};
  const struct {
    double length;
    ZILKMILSpan span;
    bool huge;
    bool degenerate;
  } cases[] = {
      {500.0, small, false, false},
      {500.001, small, true, false},
      {1e-4, small, false, false},
      {0.99e-4, small, false, true},
      {1.0, ZILKMILSpan{-2e7, -1.0, 2e7, 1.0}, false, false},
      {1.0, ZILKMILSpan{-1.0, -2.0001e7, 1.0, 1.0}, true, false},
      {1.0, ZILKMILSpan{-1.0, -1.0, 1.0, 2.0001e7}, true, false},
      {1.0, ZILKMILSpan{-1e100, -1e100, 1e100, 1e100}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.span.v_low) + " " +
                 std::to_string(c.span.v_high));
    for (int side = 0; side < 4; ++side) {
      ps_healersurface::BoundaryLengths measured;
      for (double& length : measured.length) length = 10.0;
      measured.length[side] = c.length;
      EXPECT_EQ(ps_healersurface::IsHuge(measured, c.span), c.huge);
      EXPECT_EQ(ps_healersurface::IsDegenerate(measured), c.degenerate);
    }
  }
  // A last row whose two points stand 0.9e-7 apart is collapsed; 1.1e-7 apart it is not.
  for (const double gap : {0.9e-7, 1.1e-7}) {
    const std::vector<double> net = {0, 0, 0, 0, 1, 0, 5, 5, 5, 5 + gap, 5, 5};
    ZILKMILVector pole{};
    EXPECT_EQ(ps_healersurface::NetPole(2, 2, 3, net.data(), pole), gap < 1e-7);
  }
}

// ---- Edges leaving a surface, face boxes, sheets of one face ----------------------------------

// The decision on the two end distances and the length (the distances' order matters: the first
// end is looked at first).
TEST(HealerSurfaceLeaving, RatioOfTheFarEndToTheLengthDecides) {
  const struct {
    double first, second, length;
    bool leaving;
  } cases[] = {
      {0.0, 0.0, 2.0, false},     // both ends on the surface
      {0.0, 1.5, 2.0, true},      // ratio 0.75
      {0.0, 2.5, 2.0, false},     // ratio 1.25, not below 1
      {0.0, 2.0, 2.0, false},     // ratio 1 exactly
      {0.0, 0.2, 2.0, false},     // ratio 0.1 exactly
      {0.0, 0.21, 2.0, true},     // just above 0.1
      {1.5, 0.0, 2.0, true},      // the second end on the surface
      {1e-7, 1.5, 2.0, true},     // within 1e-7 counts as on
      {2e-7, 1.5, 2.0, false},    // neither end on the surface
      {0.0, 1000.0, 2.0, false},  // unmeasured
      {0.0, 1.5, 0.0, false},     // no length
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second) + " " +
                 std::to_string(c.length));
    EXPECT_EQ(ps_healersurface::LeavesSurface(c.first, c.second, c.length), c.leaving);
  }
}

// Edges of length 2 starting on the plane z = 0 of a sheet and rising to a height: 1.5 leaves
// it, 0.15 does not, nor does a vertical edge (ratio 1), nor one standing wholly off it. The
// edges lie on lines trimmed to them; an edge turned to run against its curve is measured over
// the curve's own parameters all the same.
TEST_F(HealerSurfaceRepairTest, EdgeRisingFromAFaceLeavesItBetweenATenthAndItsLength) {
  const int sheet = zilkmil::testing::HugePlaneFace(true);
  ASSERT_NE(sheet, 0);
  const int face = SrOnlyFace(sheet);
  const struct {
    double base, height;
    bool reversed;
    bool leaving;
  } cases[] = {{0.0, 1.5, false, true},  {0.0, 1.5, true, true},  {0.0, 0.15, false, false},
               {0.0, 2.0, false, false}, {0.0, 2.0, true, false}, {0.5, 1.5, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + (c.reversed ? " reversed" : ""));
    const double run = std::sqrt(4.0 - c.height * c.height);
    ZILKMILLineDef def;
    def.location = ZILKMILVector{1.0, 1.0, c.base};
    def.direction = ZILKMILVector{run / 2.0, 0.0, c.height / 2.0};
    int line = 0, trimmed = 0, wire = 0;
    ASSERT_EQ(ZILKMILCreateLine(&def, &line), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCreateTrimCurve(line, 0.0, 2.0, &trimmed), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(trimmed, ZILKMILDomain{0.0, 2.0}, &wire),
              zilkmil::kResultOk);
    const int edge = List(ZILKMILBodyGetEdges, wire).at(0);
    if (c.reversed) {
      ASSERT_EQ(ZILKMILReverseEdge(edge), zilkmil::kResultOk);
      int curve = 0;
      ZILKMILLogical sense = 1;
      ASSERT_EQ(ZILKMILEdgeGetOrientedCurve(edge, &curve, &sense), zilkmil::kResultOk);
      ASSERT_EQ(sense, 0);
    }
    EXPECT_EQ(Ps_Healer::IsEdgeLeavingSurface(face, edge), c.leaving);
  }
}

// The box of a cube face's edges is the face's own square; no edges give the zero box.
TEST_F(HealerSurfaceRepairTest, FaceBoxIsTheBoxOfItsEdges) {
  const int cube = zilkmil::testing::EdgeWithoutCurve(true);
  ASSERT_NE(cube, 0);
  bool checked = false;
  for (const int face : List(ZILKMILBodyGetFaces, cube)) {
    ZILKMILBox box;
    box.x_low = 99.0;
    ASSERT_TRUE(Ps_Healer::GetFaceBox(face, box));
    const double lows[3] = {box.x_low, box.y_low, box.z_low};
    const double highs[3] = {box.x_high, box.y_high, box.z_high};
    int flat = 0;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lows[k] == highs[k] ? 0.0 : highs[k] - lows[k], lows[k] == highs[k] ? 0.0 : 10.0,
                  1e-6);
      EXPECT_GT(lows[k], -1e-6);
      EXPECT_LT(highs[k], 10.0 + 1e-6);
      if (highs[k] - lows[k] < 1e-6) ++flat;
    }
    EXPECT_EQ(flat, 1);
    checked = true;
  }
  EXPECT_TRUE(checked);
  ZILKMILBox none;
  none.x_low = 99.0;
  EXPECT_TRUE(Ps_Healer::GetFaceBox(cube, none));
  EXPECT_EQ(none.x_low, 0.0);
  EXPECT_EQ(none.z_high, 0.0);
}

// A one-face sheet is made again as a sheet of its surface over the face's span, of the same
// area; a cube (six faces) is not.
TEST_F(HealerSurfaceRepairTest, SingleFaceBodyIsRemadeAsASheetOfItsSurface) {
  const int sheet = zilkmil::testing::FoldedBSplinePatch(true);
  const int cube = zilkmil::testing::EdgeWithoutCurve(true);
  ASSERT_TRUE(sheet != 0 && cube != 0);
  Ps_Healer one(sheet);
  ASSERT_TRUE(one.MakeSheetFromSingleFace());
  ASSERT_NE(one.ReplacementBody, 0);
  EXPECT_NE(one.ReplacementBody, sheet);
  EXPECT_NEAR(Amount(one.ReplacementBody), Amount(sheet), 1e-6 * Amount(sheet));
  EXPECT_EQ(zilkmil::testing::FaultCount(one.ReplacementBody), 0);
  Ps_Healer six(cube);
  EXPECT_FALSE(six.MakeSheetFromSingleFace());
  EXPECT_EQ(six.ReplacementBody, 0);
}

}  // namespace
