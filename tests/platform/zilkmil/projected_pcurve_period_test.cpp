// Coedges of a face on a periodic surface that hold no pcurve: the engine projects their edges,
// and each projection lands in the surface's first period. The face is laid out in one piece
// only when those pcurves are moved to meet the ones around them in their loop, and a seam that
// lost one side's pcurve gets it back a period from the other.
#include <cmath>
#include <vector>

#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {
constexpr double kPeriodPi = 3.14159265358979323846;

// Which coedges of the face lose their pcurves.
enum class PeriodPick { kLines, kArcs, kEvery, kSeamSide };

std::vector<int> PeriodCoedges(int face, PeriodPick pick) {
  std::vector<int> all;
  for (int loop : TagList(ZILKMILFaceGetLoops, face))
    for (int coedge : TagList(ZILKMILLoopGetCoedges, loop)) all.push_back(coedge);
  std::vector<int> out;
  std::vector<int> seen_edges;
  for (int coedge : all) {
    int edge = 0, curve = 0;
    EXPECT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), kResultOk);
    EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
    const int cls = curve != 0 ? zilkmil::testing::ClassOf(curve) : kClassNone;
    switch (pick) {
      case PeriodPick::kLines:
        if (cls == kClassLine) out.push_back(coedge);
        break;
      case PeriodPick::kArcs:
        if (cls == kClassCircle) out.push_back(coedge);
        break;
      case PeriodPick::kEvery:
        out.push_back(coedge);
        break;
      case PeriodPick::kSeamSide: {
        // The second coedge met of an edge the face runs along twice.
        for (int e : seen_edges)
          if (e == edge) out.push_back(coedge);
        seen_edges.push_back(edge);
        break;
      }
    }
  }
  return out;
}
}  // namespace

class ZilkmilProjectedPCurvePeriod : public ZilkmilSession {};

TEST_F(ZilkmilProjectedPCurvePeriod, ProjectedPCurvesMeetTheirLoopOnACylinder) {
  struct Case {
    const char* name;
    double u_low, u_high;  // of the sheet on the cylinder
    PeriodPick pick;       // the coedges whose pcurves are taken off
    int taken;             // how many of them, in the loop's order
    bool and_arcs;         // the arcs' pcurves taken off too
  };
  const Case cases[] = {
      {"across the seam, one side line", -kPeriodPi / 4, kPeriodPi / 4, PeriodPick::kLines, 1,
       false},
      {"across the seam, both side lines", -kPeriodPi / 4, kPeriodPi / 4, PeriodPick::kLines, 2,
       false},
      {"across the seam, both arcs", -kPeriodPi / 4, kPeriodPi / 4, PeriodPick::kArcs, 2, false},
      {"across the seam, every coedge", -kPeriodPi / 4, kPeriodPi / 4, PeriodPick::kEvery, 4,
       false},
      {"a period on, both side lines", 2 * kPeriodPi + 0.5, 2 * kPeriodPi + 1.5, PeriodPick::kLines,
       2, false},
      {"in the first period, both side lines", 0.5, 1.5, PeriodPick::kLines, 2, false},
      {"whole turn, one side of the seam", 0, 2 * kPeriodPi, PeriodPick::kSeamSide, 1, false},
      {"whole turn, one side of the seam and both arcs", 0, 2 * kPeriodPi, PeriodPick::kSeamSide, 1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKMILCylinderDef def;
    def.radius = 2;
    int surface = 0, sheet = 0;
    ASSERT_EQ(ZILKMILCreateCylinder(&def, &surface), kResultOk);
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(surface, ZILKMILSpan{c.u_low, 0, c.u_high, 5}, &sheet),
              kResultOk);
    const int face = TagList(ZILKMILBodyGetFaces, sheet)[0];
    ASSERT_EQ(zilkmil::testing::FaultCount(sheet), 0);
    const double area = 2 * (c.u_high - c.u_low) * 5;
    ASSERT_NEAR(zilkmil::testing::Amount(face), area, area * 1e-6);

    std::vector<int> coedges = PeriodCoedges(face, c.pick);
    ASSERT_GE(static_cast<int>(coedges.size()), c.taken);
    coedges.resize(static_cast<size_t>(c.taken));
    if (c.and_arcs) {
      const std::vector<int> arcs = PeriodCoedges(face, PeriodPick::kArcs);
      coedges.insert(coedges.end(), arcs.begin(), arcs.end());
    }
    for (int coedge : coedges) {
      int pcurve = 0;
      ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &pcurve), kResultOk);
      ASSERT_NE(pcurve, 0);
      ASSERT_EQ(ZILKMILTplgyDeleteGeom(coedge), kResultOk);
    }
    EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
    EXPECT_NEAR(zilkmil::testing::Amount(face), area, area * 1e-6);
  }
}
