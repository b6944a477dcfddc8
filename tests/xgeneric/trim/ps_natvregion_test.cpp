// Native trimming regions: the region and contour objects, the regions built from a face's trim
// curves (one per trim set) or its edges, and the envelopes of real bodies.
#include "trim/ps_natvregion.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_curvetag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/testshapes.h"
#include "trim/ps_facesubsetcall.h"
#include "trim/ps_natvregionbuilder.h"
#include "trim_test_support.h"
#include "zilkbase/zilk_option_name.h"
#include "zilktest/heal_damage.h"

namespace {

using namespace testbody;
using trimtest::ImportSample;
using trimtest::TrimSamples;
using NatvRegion = ConnectorSession;
using Builder = Ps_NatvRegionBuilder;

Gk_JordonHandle NrBareJordon(double low, double high) {
  return Gk_JordonHandle(new Gk_Jordon(ZILKCurve3DHandle(), Gk_Domain(low, high), ZILKPoint3D(),
                                       ZILKPoint3D(), Gk_Surface3Handle(), ZILKCurve2DHandle(),
                                       nullptr));
}

double NrGap(const ZILKPoint3D& a, const ZILKPoint3D& b) {
  const ZILKPoint3D d = a - b;
  return std::sqrt(d * d);
}

TEST(NatvRegionObjects, ContoursAreMadeAnewOverTheSameJordons) {
  const Gk_Domain u(0, 1), v(2, 3);
  const Gk_RegionHandle empty(new Ps_NatvRegion(nullptr, Gk_Surface3Handle(), {}, u, v));
  EXPECT_TRUE(empty->getContours().empty()) << "no loops, no contours";
  EXPECT_FALSE(empty->getSurface().IsValid()) << "no valid surface, a null handle";
  EXPECT_TRUE(empty->getDomain().uDomain().isSame(u));
  EXPECT_TRUE(empty->getDomain().vDomain().isSame(v));

  Ps_JordonLoops loops{{NrBareJordon(0, 1), NrBareJordon(1, 2)}, {NrBareJordon(5, 6)}};
  const Gk_RegionHandle region(new Ps_NatvRegion(nullptr, Gk_Surface3Handle(), loops, u, v));
  const Gk_ContourList first = region->getContours();
  const Gk_ContourList second = region->getContours();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_NE(first[i].get(), second[i].get()) << "new contour objects on every call";
    EXPECT_EQ(first[i]->isOuter(), i == 0) << "the first loop is the outer one";
    const Gk_JordonList a = first[i]->getJordons(), b = second[i]->getJordons();
    ASSERT_EQ(a.size(), loops[i].size());
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].get(), loops[i][k].get()) << "the region's own jordons";
      EXPECT_EQ(b[k].get(), loops[i][k].get());
    }
  }
}

// The trim curves of one real face, copied so that a case can change their loop and set numbers.
struct NrTrimCopy {
  std::vector<int> curves, loops, sets, models, coedges;
  std::vector<ZILKMILDomain> intervals, modelIntervals;
  ZILKMILSurfaceTrimDataDef trim;
  int surface = 0;
  bool forward = true;

  explicit NrTrimCopy(int face) {
    Ps_FaceSubsetCall call;
    ZILKMILOutputTrimmedSurfaceOpt options;
    options.want_pcurves = 1;
    options.want_model_curves = 1;
    EXPECT_EQ(call.Run(face, options), 0);
    surface = call.GetSurface();
    forward = call.IsForward();
    const ZILKMILSurfaceTrimDataDef& t = call.GetTrimData();
    for (int i = 0; i < call.Count(); ++i) {
      curves.push_back(t.curves[i]);
      intervals.push_back(t.intervals[i]);
      loops.push_back(t.loop_numbers[i]);
      sets.push_back(t.set_numbers[i]);
      models.push_back(call.GetModelCurve(i));
      modelIntervals.push_back(call.GetModelInterval(i));
      coedges.push_back(call.GetCoedge(i));
    }
  }
  Builder::TrimCurves Curves(bool withCoedges = true) {
    trim.n_curves = static_cast<int>(curves.size());
    trim.curves = curves.data();
    trim.intervals = intervals.data();
    trim.loop_numbers = loops.data();
    trim.set_numbers = sets.data();
    Builder::TrimCurves out;
    out.trim = &trim;
    out.modelCurves = models.data();
    out.modelIntervals = modelIntervals.data();
    out.coedges = withCoedges ? coedges.data() : nullptr;
    return out;
  }
};

std::vector<std::vector<Gk_JordonHandle>> NrLoopsOf(const Gk_RegionHandle& region) {
  std::vector<std::vector<Gk_JordonHandle>> loops;
  for (const Gk_ContourHandle& contour : region->getContours())
    loops.push_back(contour->getJordons());
  return loops;
}

// Three trim curves of one loop number in sets 0, 0, 1: the third belongs to a second region,
// and the first region keeps the loop of its own two curves.
TEST_F(NatvRegion, ASetChangeClosesTheLoopOfTheSetBefore) {
  const int box = MakeBox(10, {0, 0, 0});
  const int face = List(ZILKMILBodyGetFaces, box).at(0);
  NrTrimCopy copy(face);
  ASSERT_GE(copy.curves.size(), 3u);
  copy.curves.resize(3);
  copy.loops = {7, 7, 7};
  copy.sets = {0, 0, 1};
  const Builder::Frame frame = Builder::MakeFrame(copy.surface, true);
  const Gk_RegionList regions =
      Builder::FromTrimCurves(Ps_TagPointer<Ps_FaceTag>(face), frame, copy.Curves(), false);
  ASSERT_EQ(regions.size(), 2u);
  const auto first = NrLoopsOf(regions[0]), second = NrLoopsOf(regions[1]);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_EQ(first[0].size(), 2u) << "the set's own curves";
  ASSERT_EQ(second[0].size(), 1u) << "only the curve of set 1";
  EXPECT_EQ(first[0][0]->getUserData(), Ps_TagPointer<Ps_CoedgeTag>(copy.coedges[0]));
  EXPECT_EQ(first[0][1]->getUserData(), Ps_TagPointer<Ps_CoedgeTag>(copy.coedges[1]));
  EXPECT_EQ(second[0][0]->getUserData(), Ps_TagPointer<Ps_CoedgeTag>(copy.coedges[2]));
}

// The ways a jordon is made: the sense of the subset surface, the coedge known or not, the 2D
// curve carried or not.
TEST_F(NatvRegion, JordonsFollowTheSenseCoedgeAndPCurveChoice) {
  const int box = MakeBox(10, {0, 0, 0});
  const int face = List(ZILKMILBodyGetFaces, box).at(0);
  Ps_FaceTag* faceTag = Ps_TagPointer<Ps_FaceTag>(face);
  NrTrimCopy copy(face);
  const size_t n = copy.curves.size();
  ASSERT_EQ(n, 4u);
  struct Case {
    const char* name;
    bool forward;
    bool withCoedges;
    bool withPCurves;
  };
  const Case cases[] = {{"forward", true, true, true},
                        {"reversed surface", false, true, true},
                        {"no coedges", true, false, false},
                        {"no 2D curves", true, true, false}};
  const Gk_RegionList along =
      Builder::FromTrimCurves(faceTag, Builder::MakeFrame(copy.surface, true), copy.Curves(), true);
  ASSERT_EQ(along.size(), 1u);
  const std::vector<Gk_JordonHandle> forward = NrLoopsOf(along[0]).at(0);
  ASSERT_EQ(forward.size(), n);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Gk_RegionList regions =
        Builder::FromTrimCurves(faceTag, Builder::MakeFrame(copy.surface, c.forward),
                                copy.Curves(c.withCoedges), c.withPCurves);
    ASSERT_EQ(regions.size(), 1u);
    const auto loops = NrLoopsOf(regions[0]);
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), n);
    for (size_t k = 0; k < n; ++k) {
      const size_t i = c.forward ? k : n - 1 - k;  // the trim curve this jordon came from
      const Gk_JordonHandle& jordon = loops[0][k];
      EXPECT_EQ(jordon->getPCurve().IsValid(), c.withPCurves) << k;
      EXPECT_EQ(jordon->getUserData(),
                c.withCoedges ? Ps_TagPointer<Ps_CoedgeTag>(copy.coedges[i]) : nullptr);
      ASSERT_TRUE(jordon->getCurve().IsValid());
      if (c.withPCurves) {
        // Reversed with the surface: the 2D curve's parameter runs the other way.
        const Gk_Domain own = jordon->getPCurve()->getDomain();
        const Gk_Domain along = forward[i]->getPCurve()->getDomain();
        EXPECT_TRUE(own.isSame(c.forward ? along : -along, 1e-9)) << k;
      }
      if (!c.withCoedges) {
        // Without a coedge the ends are the model curve's at its interval.
        const ZILKPoint3D start =
            Ps_TagPointer<Ps_CurveTag>(copy.models[i])->Evaluate(copy.modelIntervals[i].low);
        EXPECT_LE(NrGap(jordon->startPoint(), start), 1e-9) << k;
      }
    }
  }
}

// A face whose subsetting gives no trim curve: one region from the face's own loops and edges.
TEST_F(NatvRegion, WithoutTrimCurvesTheEdgesBoundTheRegion) {
  const int body = ImportSample("Bottom.brep");
  int holed = 0;
  for (int face : List(ZILKMILBodyGetFaces, body))
    if (List(ZILKMILFaceGetLoops, face).size() == 2) {
      holed = face;
      break;
    }
  ASSERT_NE(holed, 0);
  Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(holed);
  int surface = 0;
  ASSERT_EQ(ZILKMILFaceGetSurface(holed, &surface), 0);
  const Gk_RegionList regions = Builder::FromEdges(face, Builder::MakeFrame(surface, true));
  ASSERT_EQ(regions.size(), 1u);
  const auto loops = NrLoopsOf(regions[0]);
  const ZILKDynamicArray<Ps_LoopTag*> faceLoops = face->GetLoops();
  ASSERT_EQ(static_cast<int>(loops.size()), faceLoops.Count());
  for (int l = 0; l < faceLoops.Count(); ++l) {
    const ZILKDynamicArray<Ps_CoedgeTag*> coedges = faceLoops[l]->GetCoedges();
    ASSERT_EQ(static_cast<int>(loops[l].size()), coedges.Count());
    for (int k = 0; k < coedges.Count(); ++k) {
      EXPECT_EQ(loops[l][k]->getUserData(), coedges[k]);
      EXPECT_FALSE(loops[l][k]->getPCurve().IsValid()) << "edge geometry only";
      EXPECT_TRUE(loops[l][k]->getCurve().IsValid());
    }
  }
}

// The largest tolerance of the face's edges: the sample models are read with tolerant edges.
double NrFaceTolerance(int face) {
  double tolerance = 1e-6;
  for (int edge : List(ZILKMILFaceGetEdges, face)) {
    double edgeTolerance = 0.0;
    EXPECT_EQ(ZILKMILEdgeGetTolerance(edge, &edgeTolerance), 0);
    tolerance = std::max(tolerance, edgeTolerance);
  }
  return tolerance;
}

// How far a point lies from the face's own kernel surface.
double NrFaceSurfaceGap(int face, const ZILKPoint3D& p) {
  int surface = 0;
  EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), 0);
  ZILKMILGeomRangeVectorOpt options;
  int range = -1;
  ZILKMILRangeSingleReport report;
  EXPECT_EQ(ZILKMILGeomGetMinDistanceFromVector(surface, ZILKMILVector{p.x(), p.y(), p.z()},
                                                &options, &range, &report),
            0);
  return report.distance;
}

// One face's region: its loops chain end to end within their edges' tolerances and lie on the
// region's surface within the face's; a 2D curve's image on the surface is its 3D curve.
void NrCheckRegion(const Gk_RegionHandle& region, int face, bool bsurf) {
  SCOPED_TRACE("face " + std::to_string(face));
  const Gk_Surface3Handle surface = region->getSurface();
  ASSERT_TRUE(surface.IsValid());
  const auto loops = NrLoopsOf(region);
  EXPECT_EQ(loops.size(), List(ZILKMILFaceGetLoops, face).size());
  const double faceTolerance = NrFaceTolerance(face);
  for (const auto& loop : loops) {
    for (size_t k = 0; k < loop.size(); ++k) {
      const Gk_JordonHandle& jordon = loop[k];
      const Gk_JordonHandle& next = loop[(k + 1) % loop.size()];
      const auto* coedge = static_cast<const Ps_CoedgeTag*>(jordon->getUserData());
      ASSERT_NE(coedge, nullptr);
      double tolerance = 0.0;
      ASSERT_EQ(ZILKMILEdgeGetTolerance(coedge->GetEdge()->GetTag(), &tolerance), 0);
      tolerance = std::max(tolerance, 1e-6);
      // A loop on a surface that runs against its face is walked the other way round: its
      // jordons come in reverse order, each still running its coedge's way.
      const double gap = surface->getSense() ? NrGap(jordon->endPoint(), next->startPoint())
                                             : NrGap(jordon->startPoint(), next->endPoint());
      EXPECT_LE(gap, tolerance) << "jordon " << k;
      const ZILKCurve3DHandle& curve = jordon->getCurve();
      if (!curve.IsValid()) continue;  // a pole
      // The sample models hold edges that stray from their faces by more than their stated
      // tolerances: the region's surface must hold them as closely as the face's own does.
      const Gk_Domain domain = jordon->domain();
      for (double f : {0.0, 0.5, 1.0}) {
        const ZILKPoint3D p = curve->eval(domain.locate(f));
        const ZILKPoint3D q = surface->eval(surface->invert(p));
        EXPECT_LE(NrGap(p, q), std::max(faceTolerance, NrFaceSurfaceGap(face, p) + 1e-7))
            << "jordon " << k << " at " << f;
      }
      EXPECT_EQ(jordon->getPCurve().IsValid(), bsurf);
      if (!bsurf || !jordon->getPCurve().IsValid()) continue;
      const ZILKCurve2DHandle& pcurve = jordon->getPCurve();
      const Gk_Domain own = pcurve->getDomain();
      for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        // The image lies on the surface: it can come no nearer the 3D curve than the curve
        // comes to the surface.
        const ZILKPoint3D image = surface->eval(pcurve->eval(own.locate(f)));
        const ZILKPoint3D onCurve = curve->eval(curve->invert(image));
        const double off = NrGap(onCurve, surface->eval(surface->invert(onCurve)));
        EXPECT_LE(NrGap(image, onCurve), off + 1e-6) << "jordon " << k << " at " << f;
      }
    }
  }
}

// The envelope of a real body: one region per face (each face one trim set) in body face order,
// unless the face's subsetting failed, which is reported.
TEST_F(TrimSamples, EnvelopesOfRealBodiesChainAndLieOnTheirSurfaces) {
  for (const char* model : {"Bottom.brep", "shell1.brep"}) {
    SCOPED_TRACE(model);
    const int body = ImportSample(model);
    const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
    const Gk_EnvelopeHandle envelope = Ps_TagPointer<Ps_BodyTag>(body)->GetEnvelope();
    const long before = Gk_ErrMgr::assertionCount();
    const Gk_RegionList regions = envelope->GetRegions();
    const long failed = Gk_ErrMgr::assertionCount() - before;
    ASSERT_EQ(static_cast<long>(regions.size()) + failed, static_cast<long>(faces.size()));
    EXPECT_LT(failed, static_cast<long>(faces.size()) / 5);
    size_t at = 0;
    for (const Gk_RegionHandle& region : regions) {
      const auto* native = dynamic_cast<const Ps_NatvRegion*>(region.get());
      ASSERT_NE(native, nullptr);
      while (at < faces.size() && Ps_TagPointer<Ps_FaceTag>(faces[at]) != native->GetFace()) ++at;
      ASSERT_LT(at, faces.size()) << "a region of a face out of order, or of a face twice";
      NrCheckRegion(region, faces[at++], false);
    }
  }
}

// A square plate with a round hole, its hole's wire listed before its outer one: the kernel keeps
// a face's loops in the order read.
int NrHoleFirstPlate() {
  const TopoDS_Face plate =
      BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), -10.0, 10.0, -10.0, 10.0).Face();
  const TopoDS_Wire hole = BRepBuilderAPI_MakeWire(
      BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(2.0, 1.0, 0.0), gp::DZ()), 3.0)).Edge());
  TopoDS_Face face;
  BRep_Builder builder;
  builder.MakeFace(face, BRep_Tool::Surface(plate), Precision::Confusion());
  builder.Add(face, TopoDS::Wire(hole.Reversed()));
  builder.Add(face, BRepTools::OuterWire(plate));
  return zilktest::LoadShape(face, "hole-first plate");
}

// How far a contour reaches in space: the sum of the sides of the box of points along its arcs.
double NrSpan(const Gk_ContourHandle& contour) {
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (const Gk_JordonHandle& jordon : contour->getJordons()) {
    if (!jordon->getCurve().IsValid()) continue;
    for (int k = 0; k <= 8; ++k) {
      const ZILKPoint3D p = jordon->getCurve()->eval(jordon->domain().locate(k / 8.0));
      const double xyz[3] = {p.x(), p.y(), p.z()};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], xyz[i]), hi[i] = std::max(hi[i], xyz[i]);
    }
  }
  return (hi[0] - lo[0]) + (hi[1] - lo[1]) + (hi[2] - lo[2]);
}

// The outer loop of a face with holes leads its region, also where the face lists a hole first
// (the kernel calls a face's first loop its outer one whatever it bounds; Bottom.brep has such
// faces, and the plate lists its hole first): the region's first contour is the one reaching
// furthest in space (the first of equals), and the others follow in the face's order.
TEST_F(TrimSamples, TheOuterContourComesFirst) {
  std::vector<int> faces;
  for (int face : List(ZILKMILBodyGetFaces, ImportSample("Bottom.brep")))
    if (List(ZILKMILFaceGetLoops, face).size() >= 2) faces.push_back(face);
  ASSERT_FALSE(faces.empty());
  const int plate = NrHoleFirstPlate();
  ASSERT_NE(plate, 0);
  const std::vector<int> plateFaces = List(ZILKMILBodyGetFaces, plate);
  ASSERT_EQ(plateFaces.size(), 1u);
  ASSERT_EQ(List(ZILKMILLoopGetCoedges, List(ZILKMILFaceGetLoops, plateFaces[0]).at(0)).size(), 1u)
      << "the circle first";
  faces.push_back(plateFaces[0]);
  int holeListedFirst = 0;
  for (int face : faces) {
    SCOPED_TRACE("face " + std::to_string(face));
    const std::vector<int> faceLoops = List(ZILKMILFaceGetLoops, face);
    const Gk_RegionList regions = BuildNativeRegions(Ps_TagPointer<Ps_FaceTag>(face));
    ASSERT_EQ(regions.size(), 1u);
    const Gk_ContourList contours = regions[0]->getContours();
    ASSERT_EQ(contours.size(), faceLoops.size());
    // Each contour's face loop, from its jordons' coedges, and its reach.
    std::vector<int> order;
    std::vector<double> spans;
    for (const Gk_ContourHandle& contour : contours) {
      const auto* coedge =
          static_cast<const Ps_CoedgeTag*>(contour->getJordons().at(0)->getUserData());
      ASSERT_NE(coedge, nullptr);
      order.push_back(coedge->GetLoop()->GetTag());
      spans.push_back(NrSpan(contour));
    }
    EXPECT_TRUE(contours[0]->isOuter());
    for (size_t i = 1; i < spans.size(); ++i)
      EXPECT_LE(spans[i], spans[0] * (1.0 + 1e-9)) << "contour " << i << " reaches further";
    const size_t first =
        static_cast<size_t>(std::find(order.begin(), order.end(), faceLoops[0]) - order.begin());
    ASSERT_LT(first, order.size());
    EXPECT_EQ(first != 0, spans[0] > spans[first] * (1.0 + 1e-9))
        << "the face's first loop stays first unless it is a hole";
    if (order[0] != faceLoops[0]) ++holeListedFirst;
    std::vector<int> rest;
    for (int loop : faceLoops)
      if (loop != order[0]) rest.push_back(loop);
    EXPECT_EQ(std::vector<int>(order.begin() + 1, order.end()), rest) << "the holes in order";
  }
  EXPECT_GE(holeListedFirst, 2) << "the plate and some of Bottom.brep's faces list a hole first";
}

// B-surfaces asked for: every jordon carries its 2D curve on the converted surface. The
// conversion is costly: the first faces of the model of B-spline faces stand for the rest.
TEST_F(TrimSamples, BSurfaceRegionsCarry2DCurvesOnTheirSurfaces) {
  trimtest::SetBoolOption(ZILKOptionName::XGeneric_TrimSurf_Bsurf, true);
  const int body = ImportSample("shell1.brep");
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
  for (size_t i = 0; i < 8 && i < faces.size(); ++i) {
    const Gk_RegionList regions = BuildNativeRegions(Ps_TagPointer<Ps_FaceTag>(faces[i]));
    ASSERT_EQ(regions.size(), 1u) << "face " << faces[i];
    NrCheckRegion(regions[0], faces[i], true);
  }
}

}  // namespace
