// ZILKMIL sheets from surfaces: a one-face sheet body of a surface over a rectangle of its
// parameters, made by the adapter and written as a new body in the current partition. A surface
// refused by the session's continuity or self-intersection check answers 77.
#include <algorithm>
#include <cmath>

#include "api/algorithm_support.h"
#include "api/geometry_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "topology/body_ops.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

ZILKMILResult ZILKMILSurfaceMakeSheetBody(int surface, ZILKMILSpan span, int* body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!body) return kResultBadArgument;
  if (!std::isfinite(span.u_low) || !std::isfinite(span.u_high) || !std::isfinite(span.v_low) ||
      !std::isfinite(span.v_high))
    return kResultBadArgument;
  // An empty or inverted span bounds no face.
  if (!(span.u_high > span.u_low) || !(span.v_high > span.v_low)) return kResultIntervalReversed;
  const store::Surface* f = nullptr;
  if (ZILKMILResult r = api::Lookup(s->store, surface, &f)) return r;
  // The session's switched-on shape checks: a surface that breaks its tangents or runs into
  // itself (iso curves crossing) bounds no sound face.
  if (ZILKMILResult r = api::CheckNewSurface(f->geom))
    return r == kResultNotG1Continuous || r == kResultSelfIntersecting ? kResultBadSheetSurface : r;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyResult result;
    const occt::SheetSpan sheet{span.u_low, span.v_low, span.u_high, span.v_high};
    if (ZILKMILResult r = record::ToResult(occt::MakeSheetFromSurface(f->geom, sheet, result)))
      return r;
    bridge::WrittenBody written;
    if (ZILKMILResult r = bridge::WriteBody(s->store, result, {}, &written)) return r;
    // Sound or nothing: the sheet as the store holds it must check clean (a pole the engine
    // closes with a degenerate edge can come back without its range), its edges longer than
    // their vertices' tolerances (a span narrower than the precision, or ending that close to a
    // pole, makes edges that are no edges); otherwise it goes again.
    record::BodyData stored;
    std::vector<record::Fault> faults;
    occt::CheckOptions judge;
    judge.small_edges = true;
    if (bridge::ReadBody(s->store, written.body, stored) != kResultOk ||
        occt::CheckBody(stored, judge, faults) != record::Status::kOk || !faults.empty()) {
      topology::DeleteBody(s->store, written.body);
      const bool short_edges =
          !faults.empty() && std::all_of(faults.begin(), faults.end(), [](const record::Fault& f) {
            return f.kind == record::FaultKind::kSmallEdge;
          });
      if (!short_edges) return kResultFailure;
      // Refused as the write-back rule refuses a result: its faults kept for the caller.
      s->refused_faults.clear();
      for (const record::Fault& f : faults) s->refused_faults.push_back(record::ToCheckError(f));
      return kResultInvalidResult;
    }
    *body = written.body;
    return kResultOk;
  });
}
