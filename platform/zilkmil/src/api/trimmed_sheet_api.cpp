// ZILKMIL trimmed surfaces: sheets made from a surface and loops of pcurves, and the trimming
// data of a face (a surface for it, with its loops as pcurves on that surface).
//
// Trim data records (ZILKMILSurfaceTrimDataDef): curve i is a pcurve on the surface (or a free 2D
// curve) running the way its loop runs over intervals[i]; curves with one loop number form one
// loop, in list order; loops with one set number bound one face, the one enclosing the most of
// the parameter plane being its outer loop. Arrays the library fills are released with
// ZILKMILMemoryRelease.
#include <algorithm>
#include <cmath>
#include <vector>

#include "api/algorithm_support.h"
#include "api/built_owner.h"
#include "api/geometry_support.h"
#include "occt/body_algorithms.h"
#include "occt/conversion.h"
#include "occt/geometry.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/euler_ops.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;

namespace {

// A new surface entity holding `geom`, built on what `like` is built on.
int NewSurfaceLike(Store& store, const Surface& like, const SurfaceRef& geom) {
  const std::vector<int> bases = like.bases;
  const int tag = api::NewSurface(store, geom);
  for (int b : bases) topology::AddGeometryDependency(store, tag, b);
  return tag;
}

// The trim curve each coedge of the record was made from (-1 for none), face by face, loop by
// loop; the record's tags are cleared, so that the write makes every entity anew.
std::vector<std::vector<std::vector<int>>> TakeTrimNumbers(record::BodyData& body) {
  std::vector<std::vector<std::vector<int>>> numbers(body.faces.size());
  for (size_t f = 0; f < body.faces.size(); ++f)
    for (record::LoopData& loop : body.faces[f].loops) {
      std::vector<int>& of_loop = numbers[f].emplace_back();
      for (record::CoedgeData& c : loop.coedges) {
        of_loop.push_back(c.tag - 1);
        c.tag = 0;
      }
    }
  return numbers;
}

// Puts the pcurve on `to` in place of the surface it lies on, `from` (the same shape).
void MovePCurveOntoSurface(Store& store, int pcurve, int from, int to) {
  PCurve* p = store.Edit<PCurve>(pcurve);
  p->surface = to;
  std::replace(p->bases.begin(), p->bases.end(), from, to);
  std::vector<int>& dependents = store.Edit<Surface>(from)->dependents;
  dependents.erase(std::remove(dependents.begin(), dependents.end(), pcurve), dependents.end());
  store.Edit<Surface>(to)->dependents.push_back(pcurve);
}

// Moves a free pcurve entity to `shape` (its shape moved by whole periods of its surface): the 2D
// curve it was built on no longer describes it and stops being its base (one the library made
// for it goes; the caller's stays the caller's), so that a later query makes one of the new shape.
void MovePCurveShape(Store& store, int pcurve, const PCurveRef& shape) {
  const std::vector<int> bases = store.Get<PCurve>(pcurve)->bases;
  for (int base : bases) {
    if (!store.Get<Curve>(base)) continue;
    std::vector<int>& kept = store.Edit<PCurve>(pcurve)->bases;
    kept.erase(std::remove(kept.begin(), kept.end(), base), kept.end());
    std::vector<int>& dependents = store.Edit<Curve>(base)->dependents;
    dependents.erase(std::remove(dependents.begin(), dependents.end(), pcurve), dependents.end());
    if (store.Get<Curve>(base)->made_as_base && topology::GeometryIsFree(store, base))
      topology::DeleteGeometry(store, base);
  }
  store.Edit<PCurve>(pcurve)->geom = shape;
}

// Gives each written coedge made from a pcurve entity of the trim data that lies on the surface
// that entity in place of the record the write made of its shape, keeping the coedge's range. A
// trim curve the maker moved by whole periods (`used` differs from the entity's shape) moves the
// entity with it when nothing else holds the entity; one that is held is not carried.
ZILKMILResult CarryGivenPCurves(Store& store, const std::vector<int>& faces,
                                const std::vector<std::vector<std::vector<int>>>& numbers,
                                const std::vector<int>& given,
                                const std::vector<occt::TrimCurve>& used) {
  if (faces.size() != numbers.size()) return kResultOk;
  for (size_t f = 0; f < faces.size(); ++f) {
    const Face* fr = store.Get<Face>(faces[f]);
    if (!fr || fr->loops.size() != numbers[f].size()) continue;
    const int partition = fr->partition();
    const std::vector<int> loops = fr->loops;
    for (size_t l = 0; l < loops.size(); ++l) {
      const Loop* lr = store.Get<Loop>(loops[l]);
      if (!lr || lr->coedges.size() != numbers[f][l].size()) continue;
      const std::vector<int> coedges = lr->coedges;
      for (size_t c = 0; c < coedges.size(); ++c) {
        const int index = numbers[f][l][c];
        if (index < 0 || static_cast<size_t>(index) >= given.size() || given[index] == 0) continue;
        const int pcurve = given[static_cast<size_t>(index)];
        const Coedge* cr = store.Get<Coedge>(coedges[c]);
        const PCurve* pe = store.Get<PCurve>(pcurve);
        if (!cr || !pe || pe->partition() != partition || cr->curve == pcurve) continue;
        const PCurveRef& shape = used[static_cast<size_t>(index)].pcurve;
        if (pe->geom != shape) {
          if (!topology::GeometryIsFree(store, pcurve)) continue;
          MovePCurveShape(store, pcurve, shape);
        }
        const int made = cr->curve;
        const bool has_range = cr->has_range;
        const double range[2] = {cr->range[0], cr->range[1]};
        if (ZILKMILResult r = topology::AttachCoedgeCurve(store, coedges[c], pcurve)) return r;
        Coedge* kept = store.Edit<Coedge>(coedges[c]);
        kept->has_range = has_range;
        kept->range[0] = range[0];
        kept->range[1] = range[1];
        if (made != 0 && topology::GeometryIsFree(store, made))
          topology::DeleteGeometry(store, made);
      }
    }
  }
  return kResultOk;
}

// Puts the written faces on the given surface, and every pcurve the write made on a record of
// the surface's shape (for a coedge not made from a given pcurve: one the repair or the sewing
// made) onto the given surface too, so that the records the write made of its shape go.
ZILKMILResult TakeGivenSurface(Store& store, const std::vector<int>& faces, int surface) {
  std::vector<int> made_surfaces;
  for (int face : faces) {
    const Face* fr = store.Get<Face>(face);
    const int made = fr->surface;
    if (made == surface) continue;
    if (ZILKMILResult r = topology::AttachSurface(store, face, surface, fr->sense)) return r;
    if (std::find(made_surfaces.begin(), made_surfaces.end(), made) == made_surfaces.end())
      made_surfaces.push_back(made);
  }
  for (int made : made_surfaces) {
    const Surface* sr = store.Get<Surface>(made);
    if (!sr) continue;
    const std::vector<int> dependents = sr->dependents;
    for (int dependent : dependents)
      if (store.Get<PCurve>(dependent) && store.Get<PCurve>(dependent)->surface == made)
        MovePCurveOntoSurface(store, dependent, made, surface);
  }
  return kResultOk;
}

}  // namespace

ZILKMILResult ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(
    int surface, const ZILKMILSurfaceTrimDataDef* trim, double tolerance,
    const ZILKMILSurfaceMakeTrimmedSheetOpt* options, int* body, int* check_result) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!trim || !body || !check_result || trim->n_curves < 1 || !trim->curves || !trim->intervals ||
      !trim->loop_numbers || !std::isfinite(tolerance) || tolerance < 0.0)
    return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = api::Lookup(s->store, surface, &f)) return r;
  std::vector<occt::TrimCurve> curves;
  // The pcurve entities of the trim data that lie on the surface (0 for the others).
  std::vector<int> given;
  for (int i = 0; i < trim->n_curves; ++i) {
    const int tag = trim->curves[i];
    const PCurve* p = s->store.Get<PCurve>(tag);
    if (!p) return s->store.IsLive(tag) ? kResultWrongEntityType : kResultNotAnEntity;
    if (!p->geom || (p->surface != 0 && p->surface != surface)) return kResultBadArgument;
    const ZILKMILDomain& d = trim->intervals[i];
    if (!std::isfinite(d.low) || !std::isfinite(d.high)) return kResultBadArgument;
    if (d.low > d.high) return kResultIntervalReversed;
    occt::TrimCurve c;
    c.pcurve = p->geom;
    c.low = d.low;
    c.high = d.high;
    c.loop = trim->loop_numbers[i];
    c.set = trim->set_numbers ? trim->set_numbers[i] : 1;
    curves.push_back(c);
    given.push_back(p->surface == surface ? tag : 0);
  }
  // The session's switched-on checks refuse a surface as they refuse it anywhere else.
  if (ZILKMILResult r = api::CheckNewSurface(f->geom)) return r;
  const ZILKMILSurfaceMakeTrimmedSheetOpt defaults;
  const ZILKMILSurfaceMakeTrimmedSheetOpt& o = options ? *options : defaults;
  occt::TrimmedSheetOptions sheet;
  sheet.tolerance = tolerance > 0.0 ? tolerance : s->precision;
  sheet.check_loops = o.check_loops != 0;
  sheet.repair = o.repair != 0;
  sheet.correct_orientation = o.correct_orientation != 0;
  const SurfaceRef geom = f->geom;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyResult result;
    occt::TrimCheck check = occt::TrimCheck::kValid;
    if (ZILKMILResult r = FromStatus(occt::MakeTrimmedSheet(geom, curves, sheet, result, check)))
      return r;
    int answered = static_cast<int>(check);
#ifdef ZILKMIL_FAULT_INJECTION
    // Tests may have the check answer a result of their choice.
    static_cast<void>(core::TakeSheetCheck(tolerance, &answered));
#endif
    if (result.body.faces.empty()) {
      // The loops do not close within the tolerance: no sheet, and the check says why.
      *body = 0;
      *check_result = answered;
      return kResultOk;
    }
    const std::vector<std::vector<std::vector<int>>> numbers = TakeTrimNumbers(result.body);
    bridge::WrittenBody written;
    if (ZILKMILResult r = bridge::WriteBody(s->store, result, {}, &written)) return r;
    // The faces carry the given surface entity (the write made records of its shape).
    if (s->store.Find(surface)->partition() == s->store.Find(written.body)->partition()) {
      std::vector<int> made_surfaces;
      for (int face : written.faces)
        if (const int made = s->store.Get<Face>(face)->surface; made != surface)
          made_surfaces.push_back(made);
      if (ZILKMILResult r = CarryGivenPCurves(s->store, written.faces, numbers, given, curves))
        return r;
      if (ZILKMILResult r = TakeGivenSurface(s->store, written.faces, surface)) return r;
      // The records made of the surface's shape go once nothing is made on them.
      for (int made : made_surfaces)
        if (s->store.IsLive(made) && topology::GeometryIsFree(s->store, made))
          topology::DeleteGeometry(s->store, made);
    }
    *body = written.body;
    *check_result = answered;
    return kResultOk;
  });
}

ZILKMILResult ZILKMILFaceSubsetSurface(int face, const ZILKMILOutputTrimmedSurfaceOpt* options,
                                       int* surface, ZILKMILLogical* sense,
                                       ZILKMILSurfaceTrimDataDef* trim, int** model_curves,
                                       ZILKMILDomain** model_intervals, int** coedges) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!surface || !sense || !trim) return kResultBadArgument;
  const ZILKMILOutputTrimmedSurfaceOpt defaults;
  const ZILKMILOutputTrimmedSurfaceOpt& o = options ? *options : defaults;
  if (!(o.surface_tolerance >= 0.0) || !(o.pcurve_tolerance >= 0.0)) return kResultBadArgument;
  const Face* fr = s->store.Get<Face>(face);
  if (!fr) return s->store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
  const Surface* old = s->store.Get<Surface>(fr->surface);
  if (!old || !old->geom) return kResultFailure;  // a face without a surface has nothing to give
  const SurfaceRef old_geom = old->geom;
  const bool face_sense = fr->sense;
  const bool bsurf = o.want_bsurf != 0 || o.trim_kind == 0;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData body;
    if (ZILKMILResult r = api::ReadOwner<Face>(s->store, face, body)) return r;
    const int index = api::FaceIndex(body, face);
    // The surface handed out: the face's own shape (a subset of it is all the face uses), or a
    // B-spline of it over the face's span with the loops projected onto it.
    SurfaceRef made = old_geom;
    if (bsurf) {
      occt::FaceSpan span;
      if (ZILKMILResult r = FromStatus(occt::FaceParameterSpan(body, index, span))) return r;
      occt::BSplineConversion report;
      const double tol = o.surface_tolerance > 0.0 ? o.surface_tolerance : s->precision;
      if (ZILKMILResult r = FromStatus(
              occt::ConvertSurfaceToBSpline(*old_geom, span.u_low, span.u_high, span.v_low,
                                            span.v_high, o.non_rational != 0, tol, made, report)))
        return r;
      // The face's edges may lie past its span by up to their tolerances: the B-surface is
      // carried that far beyond its boundaries so that they project onto it.
      double margin = 0.0;
      for (const record::LoopData& loop : body.faces[static_cast<size_t>(index)].loops)
        for (const record::CoedgeData& c : loop.coedges)
          margin = std::max(margin, body.edges[static_cast<size_t>(c.edge)].tolerance);
      if (ZILKMILResult r = FromStatus(occt::WidenBSurface(made, 2.0 * margin, made))) return r;
    }
    std::vector<occt::FaceTrimCurve> found;
    const double pcurve_tol = o.pcurve_tolerance > 0.0 ? o.pcurve_tolerance : s->precision;
    // The face's shape as its body's shape holds it, kept for the next face's question: a walk
    // over a body's faces converts the body once, not once a face.
    std::shared_ptr<const occt::BuiltBody> built;
    if (ZILKMILResult r = api::ReadBuiltFace(*s, face, built)) return r;
    const TopoDS_Shape* shape = nullptr;
    const occt::ShapeTagMap* tags = nullptr;
    if (ZILKMILResult r = FromStatus(occt::BuiltShapeOf(*built, shape, tags))) return r;
    if (ZILKMILResult r = FromStatus(occt::FaceTrimCurves(
            body, index, *shape, *tags, bsurf ? made : SurfaceRef(), pcurve_tol, found)))
      return r;
    // Everything is known: make the entities.
    const int surface_tag =
        bsurf ? api::NewSurface(s->store, made)
              : NewSurfaceLike(s->store, *s->store.Get<Surface>(fr->surface), made);
    std::vector<int> pcurves, loops, sets, curves, coedge_tags;
    std::vector<ZILKMILDomain> intervals, edge_intervals;
    for (const occt::FaceTrimCurve& t : found) {
      // Kept over its interval when its shape is unbounded, so that its 2D curve has ends.
      // A shape running past a bounded surface beyond the interval, or periodic with the interval
      // past the seam of its range, is kept over the interval, so that its 2D curve makes a
      // pcurve on the surface again.
      PCurveRef bounded, kept;
      if (ZILKMILResult r =
              FromStatus(occt::BoundedPCurve(t.trim.pcurve, t.trim.low, t.trim.high, bounded)))
        return r;
      if (ZILKMILResult r = FromStatus(occt::PCurveOverStretch(
              bounded, *made, t.trim.low, t.trim.high, std::max(s->precision, 1e-9), kept)))
        return r;
      PCurve* p = s->store.Create<PCurve>();
      p->geom = kept;
      p->surface = surface_tag;
      const int tag = p->tag();
      topology::AddGeometryDependency(s->store, tag, surface_tag);
      pcurves.push_back(tag);
      intervals.push_back(ZILKMILDomain{t.trim.low, t.trim.high});
      loops.push_back(t.trim.loop);
      sets.push_back(t.trim.set);
      coedge_tags.push_back(t.coedge_tag);
      const int edge = body.edges[static_cast<size_t>(t.edge_index)].tag;
      const Edge* er = s->store.Get<Edge>(edge);
      curves.push_back(er ? er->curve : 0);
      ZILKMILDomain d;
      if (!er || er->curve == 0 || ZILKMILEdgeGetDomain(edge, &d) != kResultOk) d = {};
      edge_intervals.push_back(d);
    }
    int n = 0;
    ZILKMILSurfaceTrimDataDef out;
    core::OutputList(pcurves, &out.n_curves, &out.curves);
    core::OutputList(intervals, &n, &out.intervals);
    core::OutputList(loops, &n, &out.loop_numbers);
    core::OutputList(sets, &n, &out.set_numbers);
    *trim = out;
    *surface = surface_tag;
    *sense = face_sense ? 1 : 0;
    core::OutputList(curves, &n, model_curves);
    core::OutputList(edge_intervals, &n, model_intervals);
    core::OutputList(coedge_tags, &n, coedges);
    return kResultOk;
  });
}
