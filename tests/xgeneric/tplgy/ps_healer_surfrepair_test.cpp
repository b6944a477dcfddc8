// The healer's surface questions and repairs: the pole of a B-spline face's control net, found on
// the one collapsed boundary row or column of nets built in the kernel.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "topology_fixture.h"
#include "tplgy/ps_healer.h"
#include "tplgy/ps_healer_surfrepair_detail.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"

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
  ASSERT_NE(cube * patch * plane, 0);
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

}  // namespace
