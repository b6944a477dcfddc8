// Face surface subsetting: trim curves grouped by trim loop, the tolerance ladder, the sheets the
// trim curves of real faces make again, and the trim curves recorded on the coedges.
#include "trim/ps_trimsurf.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/testshapes.h"
#include "trim_test_support.h"
#include "util/attributes/ps_attent.h"
#include "zilkbase/zilk_option_name.h"

namespace {

using namespace testbody;
using trimtest::GroupRecord;
using trimtest::ImportSample;
using trimtest::TrimSamples;
using TrimSurf = ConnectorSession;

// One row of the grouping table. loops and sets run in parallel, one entry for each trim curve, so
// they must have equal length. groupSizes is the expected count of curves in each group, in order,
// and oneSet is what StoreTrimCurves should return.
struct TsGroupingCase {
  const char* name;
  std::vector<int> loops;
  std::vector<int> sets;
  std::vector<int> groupSizes;
  bool oneSet;
};

TEST(TrimSurfGrouping, CurvesOfOneLoopNumberInARowFormOneGroup) {
  // Expected sizes follow runs of equal neighbouring loop numbers, not distinct values: {0, 0, 1,
  // 1, 0} gives 2, 2, 1 because the last 0 does not rejoin the first run. Set numbers do not split
  // a group; the last row keeps one group of 3 although its set changes, and the change shows just
  // in the false result.
  const TsGroupingCase cases[] = {
      {"one loop", {3, 3, 3}, {0, 0, 0}, {3}, true},
      {"a number seen again later starts a new group",
       {0, 0, 1, 1, 0},
       {0, 0, 0, 0, 0},
       {2, 2, 1},
       true},
      {"two sets: stored, but no single surface", {0, 0, 1}, {0, 0, 1}, {2, 1}, false},
      {"a set change inside a loop", {0, 0, 0}, {1, 1, 2}, {3}, false},
  };
  for (const TsGroupingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The length of loops sizes every array, and n_curves tells the callee to trust that length
    // for sets too, so a new row with a shorter sets list would be read past its end.
    const int n = static_cast<int>(c.loops.size());
    std::vector<int> curves(n), coedges(n);
    std::vector<ZILKMILDomain> intervals(n);
    // Each input gets its own recognisable value, so a curve paired with another curve's coedge or
    // interval shows up. For i = 3 they are curve 103, coedge 203 and interval 3.0 to 3.5.
    for (int i = 0; i < n; ++i) {
      curves[i] = 100 + i;
      coedges[i] = 200 + i;
      intervals[i] = {double(i), double(i) + 0.5};
    }
    // Copies are taken because c is const and its data() would give pointers to const, while the
    // record is filled here from mutable arrays.
    std::vector<int> loops = c.loops, sets = c.sets;
    ZILKMILSurfaceTrimDataDef trim;
    trim.n_curves = n;
    trim.curves = curves.data();
    trim.intervals = intervals.data();
    trim.loop_numbers = loops.data();
    trim.set_numbers = sets.data();
    Ps_TrimSurf subset;
    // A false result does not mean that nothing was stored: the checks below run for both outcomes
    // and expect the groups in either case.
    EXPECT_EQ(subset.StoreTrimCurves(trim, coedges.data()), c.oneSet);
    const auto groups = subset.GetTrimCurves();
    const auto groupCoedges = subset.GetTrimCoedges();
    const auto groupIntervals = subset.GetTrimIntervals();
    ASSERT_EQ(groups.Count(), static_cast<int>(c.groupSizes.size()));
    // i is not reset between groups, so the groups laid end to end must give back the input
    // sequence. With sizes 2, 2, 1 the second group is compared with inputs 2 and 3, the third
    // with input 4.
    int i = 0;
    for (int g = 0; g < groups.Count(); ++g) {
      ASSERT_EQ(groups[g].Count(), c.groupSizes[g]) << "group " << g;
      ASSERT_EQ(groupCoedges[g].Count(), c.groupSizes[g]);
      ASSERT_EQ(groupIntervals[g].Count(), c.groupSizes[g]);
      for (int k = 0; k < groups[g].Count(); ++k, ++i) {
        EXPECT_EQ(groups[g][k], curves[i]) << "kernel order kept";
        EXPECT_EQ(groupCoedges[g][k], coedges[i]);
        EXPECT_DOUBLE_EQ(groupIntervals[g][k].low(), intervals[i].low);
        EXPECT_DOUBLE_EQ(groupIntervals[g][k].high(), intervals[i].high);
      }
    }
  }
  ZILKMILSurfaceTrimDataDef none;
  Ps_TrimSurf empty;
  EXPECT_FALSE(empty.StoreTrimCurves(none, nullptr)) << "no trim curve, no surface";
  EXPECT_EQ(empty.GetTrimCurves().Count(), 0);
}

// The ladder: attempts at growing tolerances until one succeeds; each failed one left behind.
TEST_F(TrimSurf, TheLadderTriesGrowingTolerancesUntilOneSucceeds) {
  // failures is how many kernel calls are made to fail from the start, calls is how many calls the
  // ladder should then make, and subset is whether it should end with a surface.
  struct Case {
    const char* name;
    int failures;
    double maxTol;
    int calls;
    bool subset;
  };
  // With a largest tolerance of 1e-4 the ladder has three steps: two failures leave the third call
  // to succeed, and three failures use it up without a fourth call. With 1e-7 it has no step, so
  // the result is false with no kernel call and no injected failure.
  const Case cases[] = {
      {"first attempt", 0, 1e-4, 1, true},
      {"third attempt", 2, 1e-4, 3, true},
      {"every attempt fails", 3, 1e-4, 3, false},
      {"largest tolerance below the smallest: no attempt", 0, 1e-7, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trimtest::SetDoubleOption(ZILKOptionName::XGeneric_TrimSurf_Bsurf_MaxTol, c.maxTol);
    const int box = MakeBox(10, {0, 0, 0});
    const int face = List(ZILKMILBodyGetFaces, box).at(0);
    // The surface tag is kept from before the attempt, to show later both that the new surface is
    // a different one and that the face still has its own.
    int before = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &before), 0);
    // The expected counts 1, 3, 3, 0 are for each case alone, not running totals, so every case
    // has to start with no failures or calls carried over.
    zilkmil::test::ClearInjections();
    if (c.failures > 0)
      zilkmil::test::InjectResult("ZILKMILFaceSubsetSurface", zilkmil::kResultFailure, c.failures);
    Ps_TrimSurf subset;
    EXPECT_EQ(subset.SubsetFaceSurface(Ps_TagPointer<Ps_FaceTag>(face)), c.subset);
    EXPECT_EQ(zilkmil::test::CallCount("ZILKMILFaceSubsetSurface"), c.calls);
    if (c.subset) {
      EXPECT_NE(subset.GetNewSurface(), 0);
      EXPECT_NE(subset.GetNewSurface(), before) << "a surface of its own";
      // A box side is bounded by one loop of four edges, which gives one group with four trim
      // curves.
      ASSERT_EQ(subset.GetTrimCurves().Count(), 1) << "one loop";
      EXPECT_EQ(subset.GetTrimCurves()[0].Count(), 4);
    } else {
      EXPECT_EQ(subset.GetTrimCurves().Count(), 0);
    }
    // This is checked after failed ladders as well, since a failed attempt must not leave the face
    // changed either.
    int after = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &after), 0);
    EXPECT_EQ(after, before) << "the face keeps its surface";
  }
}

// Every face of the sample models that subsets gives a surface and trim curves that make the
// face again: a sheet that checks, with the face's area.
TEST_F(TrimSamples, TrimCurvesOfRealFacesMakeTheFaceAgain) {
  for (const char* model : {"Bottom.brep", "Motor-c.brep", "shell1.brep"}) {
    SCOPED_TRACE(model);
    const int body = ImportSample(model);
    int subsetFaces = 0, faces = 0;
    for (int face : List(ZILKMILBodyGetFaces, body)) {
      ++faces;
      Ps_TrimSurf subset;
      // A face that cannot be subset is skipped rather than failed; the count checked after the
      // loop keeps a model where every face is skipped from passing.
      if (!subset.SubsetFaceSurface(Ps_TagPointer<Ps_FaceTag>(face))) continue;
      ++subsetFaces;
      GroupRecord record(subset);
      ZILKMILSurfaceMakeTrimmedSheetOpt options;
      options.check_loops = 1;
      options.correct_orientation = 1;
      // The loops close as the face's edges do: within the largest edge tolerance.
      double tolerance = 1e-6;
      // The tolerance starts at 1e-6 and can just grow. Edges at 1e-7 and 2e-5 give 2e-5, while
      // edges all below 1e-6 leave it at 1e-6.
      for (int edge : List(ZILKMILFaceGetEdges, face)) {
        double edgeTolerance = 0.0;
        ASSERT_EQ(ZILKMILEdgeGetTolerance(edge, &edgeTolerance), 0);
        tolerance = std::max(tolerance, edgeTolerance);
      }
      int sheet = 0, check = -1;
      ASSERT_EQ(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(subset.GetNewSurface(), &record.trim,
                                                              tolerance, &options, &sheet, &check),
                0)
          << "face " << face;
      // A zero return code is not taken as proof of a sheet, so the tag is tested on its own, and
      // the check state goes into the message to tell why none was made.
      ASSERT_NE(sheet, 0) << "face " << face << ", check " << check;
      EXPECT_EQ(check, zilkmil::kSheetCheckValid) << "face " << face;
      EXPECT_EQ(CheckFaults(sheet), 0) << "face " << face;
      const double area = Amount(face);
      // The allowance is relative, so small and large faces are held to the same precision: an
      // area of 50 may differ by 5e-5.
      EXPECT_NEAR(Amount(sheet), area, 1e-6 * area) << "face " << face;
      EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), 0);
    }
    EXPECT_GT(subsetFaces, 0) << faces << " faces";
  }
}

// The preparation for native regions records each face's trim curves on its coedges; read back
// through the coedge, each lies on its edge.
TEST_F(TrimSamples, RecordedPCurvesLieOnTheirEdges) {
  // The option is set before SubsetFaceSurfaces runs, as the recording under test belongs to the
  // preparation for native regions.
  trimtest::SetBoolOption(ZILKOptionName::XGeneric_UseNativeRegion, true);
  for (const char* model : {"Bottom.brep", "Motor-c.brep", "shell1.brep"}) {
    SCOPED_TRACE(model);
    const int body = ImportSample(model);
    ASSERT_TRUE(Ps_TagPointer<Ps_BodyTag>(body)->SubsetFaceSurfaces().IsSuccess());
    int recorded = 0;
    for (int faceTag : List(ZILKMILBodyGetFaces, body)) {
      const Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(faceTag);
      bool substituted = false;
      const int substitute = face->GetAttribSurfaceTag(substituted);
      // Faces without a substitute surface are passed over, and the final count makes sure that
      // some coedges were really tested.
      if (!substituted || substitute == 0) continue;
      const Ps_SurfaceTag* surface = Ps_TagPointer<Ps_SurfaceTag>(face->GetSurfaceTag());
      for (const Ps_LoopTag* loop : face->GetLoops())
        for (const Ps_CoedgeTag* coedge : loop->GetCoedges()) {
          const Ps_EdgeTag* edge = coedge->GetEdge();
          const int curve = edge->GetCurveTag();
          if (curve == 0) continue;  // a pole: no edge to lie on
          // The raw record is asked for first, so that a failure tells a missing record apart from
          // one that does not give a valid curve.
          ZILKDynamicArray<int> record;
          ASSERT_TRUE(Ps_AttEnt::GetIntegers(coedge->GetTag(), record))
              << "coedge " << coedge->GetTag();
          const ZILKCurve2DHandle pcurve = coedge->GetPCurve();
          ASSERT_TRUE(pcurve.IsValid()) << "coedge " << coedge->GetTag();
          ++recorded;
          double tolerance = 0.0;
          ASSERT_EQ(ZILKMILEdgeGetTolerance(edge->GetTag(), &tolerance), 0);
          tolerance = std::max(tolerance, 1e-6);
          const Gk_Domain domain = pcurve->getDomain();
          for (double f : {0.0, 0.3, 0.5, 0.8, 1.0}) {
            // The point goes from curve parameter to surface parameters to space, so a wrong
            // curve, interval or surface would each move it off the edge. Both ends of the domain
            // are sampled as well as the inside.
            const ZILKPoint3D p = surface->Evaluate(pcurve->eval(domain.locate(f)));
            const ZILKMILVector v{p.x(), p.y(), p.z()};
            ZILKMILGeomRangeVectorOpt options;
            int range = -1;
            ZILKMILRangeSingleReport report;
            ASSERT_EQ(ZILKMILGeomGetMinDistanceFromVector(curve, v, &options, &range, &report), 0);
            EXPECT_LE(report.distance, tolerance) << "coedge " << coedge->GetTag() << " at " << f;
          }
        }
    }
    EXPECT_GT(recorded, 0);
  }
}

// A face with a hole: its outer loop takes the first group, the hole the second; a coedge that
// owns no trim curve is reported and left without a record, the others are written.
TEST_F(TrimSurf, LoopsTakeTheirGroups) {
  const int body = ImportSample("Bottom.brep");
  int holed = 0;
  for (int face : List(ZILKMILBodyGetFaces, body))
    if (List(ZILKMILFaceGetLoops, face).size() == 2) {
      holed = face;
      break;
    }
  ASSERT_NE(holed, 0);
  Ps_TrimSurf subset;
  ASSERT_TRUE(subset.SubsetFaceSurface(Ps_TagPointer<Ps_FaceTag>(holed)));
  const auto groups = subset.GetTrimCurves();
  const auto groupCoedges = subset.GetTrimCoedges();
  ASSERT_EQ(groups.Count(), 2);
  for (int loopTag : List(ZILKMILFaceGetLoops, holed)) {
    Ps_LoopTag* loop = Ps_TagPointer<Ps_LoopTag>(loopTag);
    ASSERT_TRUE(subset.RecordLoopCurves(loop));
    // The expected group is chosen by the loop's own outer flag, not by its place in the face's
    // loop list.
    const int group = loop->IsOuter() ? 0 : 1;
    for (const Ps_CoedgeTag* coedge : loop->GetCoedges()) {
      ZILKDynamicArray<int> integers;
      ZILKDynamicArray<double> doubles;
      ASSERT_TRUE(Ps_AttEnt::GetIntegers(coedge->GetTag(), integers));
      ASSERT_TRUE(Ps_AttEnt::GetDoubles(coedge->GetTag(), doubles));
      EXPECT_EQ(integers[0], subset.GetSurfaceSense() ? 1 : 0);
      // The integers hold the sense flag followed by the trim curve tags, and the doubles hold two
      // values for each curve. A coedge with two curves thus has 3 integers and 4 doubles.
      EXPECT_EQ(doubles.Count(), 2 * (integers.Count() - 1));
      for (int k = 1; k < integers.Count(); ++k) {
        bool inGroup = false;
        for (int j = 0; j < groups[group].Count(); ++j)
          inGroup |= groups[group][j] == integers[k] && groupCoedges[group][j] == coedge->GetTag();
        EXPECT_TRUE(inGroup) << "coedge " << coedge->GetTag();
      }
    }
  }

  // The same groups with the first coedge of the outer loop unknown to them.
  const int outer = List(ZILKMILFaceGetLoops, holed).at(0);
  Ps_LoopTag* outerLoop = Ps_TagPointer<Ps_LoopTag>(outer);
  const int first = outerLoop->GetCoedges()[0]->GetTag();
  // The records written above have to go first, or the read at the end would find the old one on
  // the coedge that should have none.
  for (const Ps_CoedgeTag* coedge : outerLoop->GetCoedges()) {
    int def = 0, deleted = 0;
    ASSERT_EQ(ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_ENTITY", &def), 0);
    ASSERT_EQ(ZILKMILEntityDeleteAttribs(coedge->GetTag(), def, &deleted), 0);
  }
  std::vector<int> curves, coedges, loops, sets;
  std::vector<ZILKMILDomain> intervals;
  for (int k = 0; k < groups[0].Count(); ++k) {
    curves.push_back(groups[0][k]);
    // Zero stands in for the first coedge, so its curves stay in the group but no coedge of the
    // loop claims them.
    coedges.push_back(groupCoedges[0][k] == first ? 0 : groupCoedges[0][k]);
    // Any interval serves here, because the checks that follow ask whether a record exists and not
    // what it holds.
    intervals.push_back({0.0, 1.0});
    loops.push_back(0);
    sets.push_back(0);
  }
  ZILKMILSurfaceTrimDataDef trim;
  trim.n_curves = static_cast<int>(curves.size());
  trim.curves = curves.data();
  trim.intervals = intervals.data();
  trim.loop_numbers = loops.data();
  trim.set_numbers = sets.data();
  Ps_TrimSurf partial;
  ASSERT_TRUE(partial.StoreTrimCurves(trim, coedges.data()));
  const long before = Gk_ErrMgr::assertionCount();
  // The loop still counts as recorded: one coedge without curves raises a single assertion but
  // does not turn the result to false.
  EXPECT_TRUE(partial.RecordLoopCurves(outerLoop));
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1) << "the coedge without trim curves";
  for (const Ps_CoedgeTag* coedge : outerLoop->GetCoedges()) {
    ZILKDynamicArray<int> integers;
    // The comparison covers both sides at once: reading must fail for the first coedge and succeed
    // for the others.
    EXPECT_EQ(Ps_AttEnt::GetIntegers(coedge->GetTag(), integers), coedge->GetTag() != first)
        << "coedge " << coedge->GetTag();
  }
}

}  // namespace
