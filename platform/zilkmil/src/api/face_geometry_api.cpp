// ZILKMIL questions about a face's geometry: its parameter span, where a curve meets it and which
// parameter points it contains. A span kept in the store is read from there; otherwise each asks
// the engine face as the body's shape holds it, built from what the face depends on and kept for
// the next question (api/built_owner.h); a face set to be approximated is asked on a record of its
// own with the approximation in it.
#include <cmath>
#include <memory>
#include <vector>

#include "api/algorithm_support.h"
#include "api/built_owner.h"
#include "api/face_approx.h"
#include "api/geometry_support.h"
#include "occt/geometry.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"
#ifdef ZILKMIL_FAULT_INJECTION
#include "zilkmil_testing/test_hooks.h"
#endif

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;

#ifdef ZILKMIL_FAULT_INJECTION
namespace {
bool measure_spans_anew = false;
}  // namespace

void zilkmil::test::MeasureFaceSpansAnew(bool on) {
  measure_spans_anew = on;
}
#endif

namespace {
// The face's kept span, when the store holds one that still stands.
bool KeptSpan(const store::Store& store, int face, double (&span)[4]) {
#ifdef ZILKMIL_FAULT_INJECTION
  if (measure_spans_anew) return false;
#endif
  return store.KeptFaceSpan(face, span);
}
}  // namespace

ZILKMILResult ZILKMILFaceGetSpan(int face, ZILKMILSpan* span) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!span) return kResultBadArgument;
  const Face* f = s->store.Get<Face>(face);
  if (!f) return s->store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
  // A face without a surface has no parameters.
  if (f->surface == 0) return kResultFailure;
  // The box kept with the face while nothing it depends on changed: measured on the same shape.
  if (double kept[4]; KeptSpan(s->store, face, kept)) {
    *span = ZILKMILSpan{kept[0], kept[1], kept[2], kept[3]};
    return kResultOk;
  }
  return api::Protected([&]() -> ZILKMILResult {
    std::shared_ptr<const occt::BuiltBody> built;
    if (ZILKMILResult r = api::ReadBuiltFace(*s, face, built)) return r;
    occt::FaceSpan out;
    if (ZILKMILResult r = FromStatus(occt::FaceParameterSpan(*built, face, out))) return r;
    *span = ZILKMILSpan{out.u_low, out.v_low, out.u_high, out.v_high};
    return kResultOk;
  });
}

ZILKMILResult ZILKMILFaceIntersectCurve(int face, int curve, ZILKMILDomain interval, int* n,
                                        ZILKMILVector** points, ZILKMILUVPoint** uvs,
                                        double** parameters, int** entities, int** kinds) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n || !std::isfinite(interval.low) || !std::isfinite(interval.high))
    return kResultBadArgument;
  if (interval.low > interval.high) return kResultIntervalReversed;
  const Curve* c = nullptr;
  if (ZILKMILResult r = api::Lookup(s->store, curve, &c)) return r;
  const Face* f = s->store.Get<Face>(face);
  if (!f) return s->store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
  if (f->surface == 0) return kResultFailure;
  const CurveRef geom = c->geom;
  const bool approximated = f->approx > 0;
  return api::Protected([&]() -> ZILKMILResult {
    std::vector<occt::FaceHit> hits;
    // An interval of one parameter bounds no stretch of the curve: nothing is reported.
    const bool ask = interval.high > interval.low;
    if (approximated) {
      record::BodyData body;
      if (ZILKMILResult r = api::ReadOwner<Face>(s->store, face, body)) return r;
      if (ZILKMILResult r = api::UseFaceApprox(s->store, body, face)) return r;
      if (ask)
        if (ZILKMILResult r = FromStatus(occt::IntersectFaceCurve(
                body, api::FaceIndex(body, face), *geom, interval.low, interval.high, hits)))
          return r;
    } else {
      std::shared_ptr<const occt::BuiltBody> built;
      if (ZILKMILResult r = api::ReadBuiltFace(*s, face, built)) return r;
      if (ask)
        if (ZILKMILResult r = FromStatus(
                occt::IntersectFaceCurve(*built, face, *geom, interval.low, interval.high, hits)))
          return r;
    }
    std::vector<ZILKMILVector> p;
    std::vector<ZILKMILUVPoint> uv;
    std::vector<double> t;
    std::vector<int> e, k;
    for (const occt::FaceHit& h : hits) {
      p.push_back(ZILKMILVector{h.position.x, h.position.y, h.position.z});
      uv.push_back(ZILKMILUVPoint{h.u, h.v});
      t.push_back(h.t);
      e.push_back(h.tag);
      k.push_back(static_cast<int>(h.kind));
    }
    core::OutputList(p, n, points);
    core::OutputList(uv, n, uvs);
    core::OutputList(t, n, parameters);
    core::OutputList(e, n, entities);
    core::OutputList(k, n, kinds);
    return kResultOk;
  });
}

ZILKMILResult ZILKMILFaceContainsVector(int face, const ZILKMILFaceContainsVectorOpt* options,
                                        int* n, int** containment) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!options || !n || options->n_uvs < 0 || (options->n_uvs > 0 && !options->uvs))
    return kResultBadArgument;
  std::vector<occt::UV> points;
  for (int i = 0; i < options->n_uvs; ++i) {
    const ZILKMILUVPoint& uv = options->uvs[i];
    if (!std::isfinite(uv.u) || !std::isfinite(uv.v)) return kResultBadArgument;
    points.push_back(occt::UV{uv.u, uv.v});
  }
  const Face* f = s->store.Get<Face>(face);
  if (!f) return s->store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
  if (f->surface == 0) return kResultFailure;
  const bool approximated = f->approx > 0;
  return api::Protected([&]() -> ZILKMILResult {
    std::vector<int> answers;
    if (approximated) {
      record::BodyData body;
      if (ZILKMILResult r = api::ReadOwner<Face>(s->store, face, body)) return r;
      if (ZILKMILResult r = api::UseFaceApprox(s->store, body, face)) return r;
      if (!points.empty())
        if (ZILKMILResult r =
                FromStatus(occt::ClassifyOnFace(body, api::FaceIndex(body, face), points, answers)))
          return r;
    } else {
      std::shared_ptr<const occt::BuiltBody> built;
      if (ZILKMILResult r = api::ReadBuiltFace(*s, face, built)) return r;
      if (!points.empty())
        if (ZILKMILResult r = FromStatus(occt::ClassifyOnFace(*built, face, points, answers)))
          return r;
    }
    core::OutputList(answers, n, containment);
    return kResultOk;
  });
}
