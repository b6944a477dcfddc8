// ZILKMIL geometry check: our own curve and surface checks (degeneracy, tangent breaks,
// self-intersection), faults naming the geometry checked.
#include <algorithm>

#include "api/algorithm_support.h"
#include "occt/body_check.h"
#include "occt/geometry_check.h"
#include "occt/result_codes.h"
#include "store/geometry_records.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

ZILKMILResult ZILKMILGeometryCheck(int geometry, const ZILKMILGeomCheckOpt* options, int* n,
                                   ZILKMILCheckError** faults) {
  ZILKMIL_ENTRY_FAULTS(n, faults);
  ZILKMIL_SESSION(s);
  if (!n || !faults) return kResultBadArgument;
  *n = 0;
  *faults = nullptr;
  const ZILKMILGeomCheckOpt o = options ? *options : ZILKMILGeomCheckOpt{};
  const store::Curve* curve = s->store.Get<store::Curve>(geometry);
  const store::Surface* surface = s->store.Get<store::Surface>(geometry);
  if (!curve && !surface)
    return s->store.IsLive(geometry) ? kResultWrongEntityType : kResultNotAnEntity;
  if ((curve && !curve->geom) || (surface && !surface->geom)) return kResultWrongEntityType;
  occt::GeometryCheckOptions go;
  go.max_faults = std::max(o.max_faults, 0);
  go.degeneracy = o.check_degeneracy != 0;
  go.continuity = o.check_continuity != 0;
  go.self_intersection = o.check_self_intersection != 0 || o.level >= 2;
  const CurveRef c = curve ? curve->geom : nullptr;
  const SurfaceRef sf = surface ? surface->geom : nullptr;
  return api::Protected([&]() -> ZILKMILResult {
    std::vector<occt::Fault> found;
    const occt::Status st =
        c ? occt::CheckCurve(*c, go, found) : occt::CheckSurface(*sf, go, found);
    if (st != occt::Status::kOk) return occt::ToResult(st);
    std::vector<ZILKMILCheckError> records;
    for (occt::Fault& f : found) {
      if (f.tag == 0) f.tag = geometry;
      records.push_back(occt::ToCheckError(f));
    }
    core::OutputList(records, n, faults);
    return kResultOk;
  });
}
